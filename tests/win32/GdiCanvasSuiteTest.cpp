// The shared canvas suite on the GDI canvas, painted into 32-bit DIB sections: once
// whole, and once in two bands the way the window repaints a damaged piece (a DC whose
// window origin is moved to the piece's corner), which must give the same picture.
#include <cstring>

#include "platform/win32/GdiCanvas.h"
#include "support/CanvasSuite.h"

namespace tovrin::test {
namespace {

// Paints rows top .. top + rows - 1 of the picture into out.
void PaintBand(Raster& out, int top, int rows, const std::function<void(Canvas&)>& draw) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = -rows;  // top-down, rows as the raster keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    const std::size_t bytes = static_cast<std::size_t>(out.width) * rows * sizeof(Rgba);
    std::memcpy(bits, out.row(top), bytes);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetWindowOrgEx(dc, 0, top, nullptr);
    {
        platform::win32::GdiCanvas canvas(dc);
        draw(canvas);
    }
    GdiFlush();
    std::memcpy(out.row(top), bits, bytes);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

Raster PaintInBands(platform::Size size, Rgba background, const std::function<void(Canvas&)>& draw, int bands) {
    Raster out(size.width, size.height, background);
    const int first = bands == 1 ? size.height : size.height / 2 + 1;  // an odd split, off the 8-pixel tiles
    PaintBand(out, 0, first, draw);
    if (first < size.height) PaintBand(out, first, size.height - first, draw);
    for (Rgba& p : out.pixels) p.a = 255;  // GDI leaves the fourth byte as it likes
    return out;
}

struct GdiPainter {
    static Raster paint(platform::Size size, Rgba background, const std::function<void(Canvas&)>& draw) {
        return PaintInBands(size, background, draw, 1);
    }
};

struct GdiBandsPainter {
    static Raster paint(platform::Size size, Rgba background, const std::function<void(Canvas&)>& draw) {
        return PaintInBands(size, background, draw, 2);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(GdiCanvas, CanvasSuite, GdiPainter);
INSTANTIATE_TYPED_TEST_SUITE_P(GdiCanvasInBands, CanvasSuite, GdiBandsPainter);

}  // namespace
}  // namespace tovrin::test
