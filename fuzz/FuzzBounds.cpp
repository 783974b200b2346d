// Per-input bounds that hold however a target is started: they go in front of the
// command line's own flags, so a flag given there still wins.
#include <cstddef>
#include <vector>

#include "config/metafile/PlaybackBudget.h"

namespace {

constexpr std::size_t kMemoryBoundMb = 512;
// A metafile plays within its budget; each pixel a playback makes is held at most
// three times at once (decoded, copied to be drawn, converted by the canvas), 4 bytes
// each. That is under half the memory bound, the rest left to the sanitizers, so a
// metafile that reaches the bound is a fault of the budget, not a big picture.
static_assert(3 * 4 * tovrin::metafile::kPlaybackLimits.pixels < (std::size_t{kMemoryBoundMb} << 20) / 2);

}  // namespace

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
