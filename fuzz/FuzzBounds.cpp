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

// Freed memory that AddressSanitizer holds back to catch late use counts towards the
// memory bound too; 64 MB of it is plenty and leaves the bound to the readers.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }
