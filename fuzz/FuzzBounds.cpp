// Per-input bounds that hold however a target is started: they go in front of the
// command line's own flags, so a flag given there still wins.
#include <cstddef>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char rss[] = "-rss_limit_mb=512";
    static char malloc[] = "-malloc_limit_mb=512";
    static char timeout[] = "-timeout=5";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, {rss, malloc, timeout});
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}
