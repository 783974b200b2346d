// Truncated and hostile picture files: every reader answers with its own error or a
// picture, never crashes, hangs or allocates more than the file can describe.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "config/Errors.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "support/PictureBytes.h"

// The largest single allocation since the last reset, so a test can see that a decoder
// never asked for a huge buffer. Replacing the global operators changes nothing else.
// GCC sees malloc and free behind new and delete at inlined call sites and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
static std::atomic<std::size_t> largestAllocation{0};

void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {}
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The non-throwing forms too (the library's temporary buffers use them), so that every
// block these deletes free came from the malloc above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace tovrin {
namespace {

using platform::Raster;
using platform::Rgba;
using test::BitmapDescription;
using test::BuildBitmap;
using test::BuildIcon;
using test::Bytes;
using test::PackRows;

constexpr std::size_t kSmallAllocation = 16u << 20;

enum class Kind { Bitmap, Icon };

// Decodes and reports whether the reader kept to its own error kinds.
void ExpectOnlyOwnErrors(Kind kind, const Bytes& bytes) {
    try {
        if (kind == Kind::Bitmap) picture::ReadBitmap(bytes);
        else picture::ReadIcon(bytes);
    } catch (const EInvalidGraphic&) {
    } catch (const EReadError&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "length " << bytes.size() << ": " << e.what();
    }
}

std::vector<Bytes> ValidBitmaps() {
    std::vector<Bytes> files;
    BitmapDescription palette;
    palette.width = 5, palette.height = 3, palette.bitCount = 8, palette.palette = {{1, 2, 3, 255}, {4, 5, 6, 255}};
    palette.pixels = PackRows(8, {{0, 1, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}});
    files.push_back(BuildBitmap(palette));
    BitmapDescription rle8 = palette;
    rle8.compression = 1;
    rle8.pixels = {3, 1, 0, 2, 1, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0, 0, 0, 2, 1, 0, 5, 1, 0, 1};
    files.push_back(BuildBitmap(rle8));
    BitmapDescription rle4 = rle8;
    rle4.bitCount = 4;
    rle4.compression = 2;
    rle4.pixels = {5, 0x10, 0, 0, 0, 3, 0x10, 0x10, 0, 2, 1, 1, 2, 0x11, 0, 1};
    files.push_back(BuildBitmap(rle4));
    BitmapDescription fields;
    fields.headerSize = 124, fields.width = 3, fields.height = -2, fields.bitCount = 16, fields.compression = 3;
    fields.masks = {0xF800, 0x07E0, 0x001F, 0};
    fields.pixels = PackRows(16, {{1, 2, 3}, {4, 5, 6}});
    files.push_back(BuildBitmap(fields));
    Raster png(4, 4, Rgba{9, 8, 7, 255});
    BitmapDescription inner;
    inner.width = 4, inner.height = 4, inner.bitCount = 0, inner.compression = 5;
    inner.pixels = test::EncodePng(png);
    files.push_back(BuildBitmap(inner));
    return files;
}

std::vector<Bytes> ValidIcons() {
    const Bytes dib = test::BuildIconBitmap(3, 2, 4, {{0, 0, 0, 255}, {255, 0, 0, 255}}, {{1, 0, 1}, {0, 1, 0}},
                                            {{0, 1, 0}, {1, 0, 0}});
    const Bytes wide = test::BuildIconBitmap(2, 2, 32, {}, {{0x80FF0000, 0}, {0, 0xFF00FF00}}, {{0, 0}, {0, 0}});
    return {BuildIcon({dib, wide}), BuildIcon({test::EncodePng(Raster(6, 5, Rgba{1, 2, 3, 4})), dib})};
}

TEST(HostilePictures, EveryPrefixOfAValidFileFailsCleanly) {
    for (const auto& [kind, files] : {std::pair{Kind::Bitmap, ValidBitmaps()}, std::pair{Kind::Icon, ValidIcons()}}) {
        for (const Bytes& file : files) {
            largestAllocation = 0;
            for (std::size_t length = 0; length <= file.size(); ++length)
                ExpectOnlyOwnErrors(kind, Bytes(file.begin(), file.begin() + static_cast<long>(length)));
            EXPECT_LT(largestAllocation.load(), kSmallAllocation);
        }
    }
}

TEST(HostilePictures, EveryByteFlipOfAValidFileFailsCleanly) {
    for (const auto& [kind, files] : {std::pair{Kind::Bitmap, ValidBitmaps()}, std::pair{Kind::Icon, ValidIcons()}}) {
        for (const Bytes& file : files) {
            largestAllocation = 0;
            for (std::size_t at = 0; at < file.size(); ++at)
                for (std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
                    Bytes changed = file;
                    changed[at] = value;
                    ExpectOnlyOwnErrors(kind, changed);
                }
            EXPECT_LT(largestAllocation.load(), kSmallAllocation);
        }
    }
}

TEST(HostilePictures, HeadersThatClaimTooMuchAreRefusedWithoutAllocating) {
    auto bitmap = [](auto change) {
        BitmapDescription desc;
        desc.width = 2;
        desc.bitCount = 8;
        desc.palette = {{1, 1, 1, 255}};
        desc.pixels = Bytes(64, 0);
        change(desc);
        return BuildBitmap(desc);
    };
    auto poke32 = [](Bytes b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    const Bytes icon = BuildIcon({test::BuildIconBitmap(2, 2, 4, {}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}})});
    Bytes hugePng = test::EncodePng(Raster(1, 1));
    hugePng[16] = hugePng[20] = 0x01;  // IHDR now claims 16M x 16M pixels (its checksum no longer holds)
    const std::pair<Kind, Bytes> hostile[] = {
        {Kind::Bitmap, bitmap([](BitmapDescription& s) { s.width = 100000, s.height = 100000, s.bitCount = 24; })},
        {Kind::Bitmap, bitmap([](BitmapDescription& s) { s.width = 60000, s.height = -60000, s.bitCount = 1; })},
        {Kind::Bitmap, bitmap([](BitmapDescription& s) { s.width = 4096, s.height = 4096, s.compression = 1; })},
        {Kind::Bitmap, bitmap([](BitmapDescription& s) { s.colorsUsed = 0xFFFFFFFF; })},
        {Kind::Bitmap, poke32(bitmap([](BitmapDescription&) {}), 10, 0xFFFFFFF0)},
        {Kind::Bitmap, bitmap([](BitmapDescription& s) { s.width = 0x7FFFFFFF, s.height = 0x7FFFFFFF; })},
        {Kind::Bitmap, bitmap([](BitmapDescription& s) {
             s.headerSize = 124, s.width = 8, s.height = 2, s.bitCount = 32, s.compression = 3;
             s.masks = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
         })},
        {Kind::Bitmap, bitmap([&](BitmapDescription& s) { s.bitCount = 0, s.compression = 5, s.pixels = hugePng; })},
        {Kind::Icon, poke32(icon, 4, 0xFFFF)},                                // 65535 entries in a tiny file
        {Kind::Icon, poke32(poke32(icon, 6 + 8, 0x20), 6 + 12, 0xFFFFFFF0)},  // offset + length wraps around
        {Kind::Icon, poke32(poke32(icon, 22 + 4, 100000), 22 + 8, 200000)},   // image header of 100000 x 100000
        {Kind::Icon, BuildIcon({hugePng})},
    };
    for (const auto& [kind, bytes] : hostile) {
        largestAllocation = 0;
        ExpectOnlyOwnErrors(kind, bytes);
        EXPECT_LT(largestAllocation.load(), kSmallAllocation);
    }
}

TEST(HostilePictures, LongRunsOnTheLargestFreeRasterStayBounded) {
    // 255-pixel runs far past the right edge, thousands of times: clipped, not wrapped.
    BitmapDescription desc;
    desc.width = 1024, desc.height = 1024, desc.bitCount = 8, desc.compression = 1;
    desc.palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 100000; ++i) desc.pixels.insert(desc.pixels.end(), {255, 1});
    auto graphic = picture::ReadBitmap(BuildBitmap(desc));
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->size(), (platform::Size{1024, 1024}));
}

}  // namespace
}  // namespace tovrin
