// Pixel memory on Windows: the C heap (large pages there need a privilege a disc
// program does not have).
#include <cstdlib>
#include <new>

#include "platform/Raster.h"

namespace tovrin::platform {

void* AllocatePixelMemory(std::size_t bytes) {
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
    throw std::bad_alloc();
}

void FreePixelMemory(void* memory) noexcept { std::free(memory); }

}  // namespace tovrin::platform
