// Metafile acceptance: which contents are enhanced or placeable metafiles, the
// failure each other content gives, and the picture's size from the header.
#include <gtest/gtest.h>

#include "config/Errors.h"
#include "config/metafile/ReadMetafile.h"
#include "support/MetafileWriter.h"

namespace tovrin {
namespace {

using test::Bytes;
using test::EmfWriter;
using test::WmfWriter;

// Runs ReadMetafile and returns the message of the exception of type Error that it throws, or
// "accepted" when it returns normally; any other exception type passes out of the helper and fails
// the calling test.
template <typename Error>
std::string FailureOf(const Bytes& bytes) {
    try {
        ReadMetafile(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "accepted";
}

TEST(MetafileRead, AcceptsBothKindsByContent) {
    // One entry point reads both formats and tells them apart by their bytes alone; each writer's
    // default picture comes out as 96 x 96 pixels.
    EXPECT_EQ(ReadMetafile(EmfWriter().bytes())->size(), (platform::Size{96, 96}));
    EXPECT_EQ(ReadMetafile(WmfWriter().bytes())->size(), (platform::Size{96, 96}));
}

// The frame is in hundredths of a millimetre, so a size is extent / 2540 * 96 rounded to the
// nearest pixel: 10000 gives 377.95, read as 378.
TEST(MetafileRead, EnhancedSizeComesFromTheFrameAt96Dpi) {
    struct Case {
        std::int32_t left, top, right, bottom;
        platform::Size size;
    } cases[] = {
        {0, 0, 10000, 5000, {378, 189}},   // 10 cm x 5 cm: 377.95 and 188.98 round up
        {0, 0, 26, 13, {1, 0}},            // 0.98 rounds up, 0.49 down
        {100, 200, 2640, 2740, {96, 96}},  // only the extent counts
        {2540, 0, 0, 2540, {96, 96}},      // a mirrored frame keeps its size
    };
    // Each case starts from a fresh writer, so frame values set by one case never reach the next.
    for (const auto& c : cases) {
        EmfWriter w;
        w.frameLeft = c.left;
        w.frameTop = c.top;
        w.frameRight = c.right;
        w.frameBottom = c.bottom;
        EXPECT_EQ(ReadMetafile(w.bytes())->size(), c.size) << c.right << "x" << c.bottom;
    }
}

// A placeable size is the box extent * 96 / units per inch, rounded to nearest: 1000 * 96 / 576 =
// 166.67 gives 167.
TEST(MetafileRead, PlaceableSizeComesFromTheBoxAndUnitsPerInch) {
    struct Case {
        std::int16_t right, bottom;
        std::uint16_t inch;
        platform::Size size;
    } cases[] = {
        {1440, 720, 1440, {96, 48}},  // twips
        {1000, 500, 576, {167, 83}},  // 166.67 and 83.33
        {100, 100, 1, {9600, 9600}},
    };
    // Units per inch are streamed with a failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(ReadMetafile(WmfWriter(c.right, c.bottom, c.inch).bytes())->size(), c.size) << c.inch;
}

// A file cut short of the length its header claims fails with EReadError, a different exception
// type from the EInvalidGraphic thrown for content that is not a metafile.
TEST(MetafileRead, EnhancedShorterThanItsHeaderSaysIsAReadError) {
    // The extra record makes the four removed bytes come from a record rather than from the
    // header.
    Bytes b = EmfWriter().add(43, {1, 1, 5, 5}).bytes();
    b.resize(b.size() - 4);
    EXPECT_EQ(FailureOf<EReadError>(b), "Stream read error");
}

TEST(MetafileRead, EverythingElseIsNotValid) {
    Bytes emf = EmfWriter().bytes();
    Bytes wmf = WmfWriter().bytes();
    // The lambda takes its bytes by value, so emf and wmf stay untouched for the cases that
    // follow.
    auto changed = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    constexpr const char* kUnknown = "neither enhanced nor placeable";
    constexpr const char* kBadWindowsHeader = "Windows metafile header not valid";
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, kUnknown},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, kUnknown},
        {"enhanced without signature", changed(emf, 40, 'X'), kUnknown},
        {"enhanced with another first record", changed(emf, 0, 2), kUnknown},
        {"enhanced header of 100 bytes", Bytes(emf.begin(), emf.begin() + 100), kUnknown},
        {"enhanced claiming fewer bytes than its header",
         [&] {
             // Overwrites the low two bytes of the little-endian size field at offset 48; with its
             // upper bytes left as they are, the claimed size falls below the header's own length.
             Bytes b = emf;
             b[48] = 20;
             b[49] = 0;
             return b;
         }(),
         "file size smaller than its header"},
        {"placeable with a wrong key", changed(wmf, 0, 0), kUnknown},
        {"placeable with a wrong checksum", changed(wmf, 20, static_cast<std::uint8_t>(wmf[20] ^ 1)),
         "placeable header checksum wrong"},
        {"placeable header alone", Bytes(wmf.begin(), wmf.begin() + 22), kBadWindowsHeader},
        {"placeable with a broken metafile header", changed(wmf, 22, 9), kBadWindowsHeader},
        {"placeable with zero units per inch", WmfWriter(96, 96, 0).bytes(), "zero units per inch"},
    };
    // Every case must fail with EInvalidGraphic, whose what() stays the same while reason() names
    // the particular cause.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadMetafile(c.bytes);
            // Reached only when ReadMetafile returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Metafile is not valid");
            EXPECT_STREQ(e.reason(), c.reason);
        }
    }
}

}  // namespace
}  // namespace tovrin
