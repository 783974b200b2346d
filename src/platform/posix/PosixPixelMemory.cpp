// Pixel memory on POSIX systems: huge pages for large pictures where the system has them.
#include <sys/mman.h>

#include <cstdlib>

#include "platform/Raster.h"

namespace tovrin::platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        void* memory = nullptr;
        if (::posix_memalign(&memory, kHugePage, bytes) != 0) throw std::bad_alloc();
        // Only the whole huge pages inside: the rest stays in small pages, so the picture
        // holds no more memory than it uses. Only advice: where refused, small pages.
        ::madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return memory;
    }
#endif
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
    throw std::bad_alloc();
}

void FreePixelMemory(void* memory) noexcept { std::free(memory); }

}  // namespace tovrin::platform
