// A portable RGBA pixel buffer: what decoders produce and what canvases draw.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tovrin::platform {

// One pixel, straight (not premultiplied) alpha; a = 0 is fully see-through. Its bytes
// stand in the order of a native 32-bit 0xAARRGGBB word, the pixel format Cairo and GDI
// draw, so an opaque picture is drawn as it was decoded, without a conversion.
struct Rgba {
    std::uint8_t b = 0, g = 0, r = 0, a = 255;

    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : b(blue), g(green), r(red), a(alpha) {}
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

static_assert(std::endian::native == std::endian::little, "Rgba's byte order is that of a little-endian word");
static_assert(sizeof(Rgba) == 4 && std::is_trivially_copyable_v<Rgba>);

// The pixel of a native 0xAARRGGBB word, and back.
constexpr Rgba FromWord(std::uint32_t argb) { return std::bit_cast<Rgba>(argb); }
constexpr std::uint32_t ToWord(Rgba pixel) { return std::bit_cast<std::uint32_t>(pixel); }

// Memory for pixels. A large picture's memory is asked for in huge pages where the
// system offers them: its first touch then costs a few faults instead of thousands.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory) noexcept;

// Leaves pixels made without a value unwritten, so that a decoder which writes every
// pixel pays for one pass over the memory, not two. Pixels given a value get it.
template <typename T>
struct UnwrittenAllocator {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <typename U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept { FreePixelMemory(memory); }
    template <typename U>
    friend bool operator==(const UnwrittenAllocator&, const UnwrittenAllocator<U>&) {
        return true;
    }

    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using Pixels = std::vector<Rgba, UnwrittenAllocator<Rgba>>;

inline bool operator==(const Pixels& a, const std::vector<Rgba>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// True when a picture of width x height has pixels and no more than maxPixels of them.
inline bool WithinPixelCount(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels) {
    return width > 0 && height > 0 && width <= maxPixels && height <= maxPixels && width * height <= maxPixels;
}

// Asks a Raster to leave its pixels unwritten: the caller writes every one of them.
struct Unwritten {};

// Rows top to bottom, pixels left to right.
struct Raster {
    int width = 0;
    int height = 0;
    Pixels pixels;

    Raster() = default;
    Raster(int w, int h, Rgba fill = {0, 0, 0, 0})
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    Raster(int w, int h, Unwritten)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Rgba* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

}  // namespace tovrin::platform
