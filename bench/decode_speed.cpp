// Our bitmap and icon readers against gdk-pixbuf's loaders on the same bytes in memory,
// several depths and sizes, run-length files included, in megapixels per second.
// Usage: decode_speed [ROUNDS]
// Prints one line per file: "decode|<name>|<our MP/s>|<pixbuf MP/s>|MP/s" (0 when a loader fails).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Timing.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "support/PictureBytes.h"

using namespace tovrin;
using testing::Bytes;
using testing::PixelRows;

namespace {

struct Sample {
    std::string name;
    const char* type;  // gdk-pixbuf's loader name
    int width, height;
    Bytes bytes;
};

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Palette indexes in runs of 13 across and bands of 9 down; colours as a smooth gradient.
PixelRows IndexRows(int width, int height, int colours) {
    PixelRows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y][x] = static_cast<std::uint32_t>((x / 13 + (y / 9) * 3) % colours);
    return rows;
}

PixelRows ColourRows(int width, int height, int bits) {
    PixelRows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t r = x * 255 / width, g = y * 255 / height, b = (x + y) & 0xFF;
            if (bits == 16) rows[y][x] = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            else rows[y][x] = (bits == 32 ? 0xFF000000u : 0u) | (r << 16) | (g << 8) | b;
        }
    return rows;
}

std::vector<platform::Rgba> Palette(int colours) {
    std::vector<platform::Rgba> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i * 11),
                           static_cast<std::uint8_t>(i * 5), 0});
    return palette;
}

// Encoded runs only (at most 255 pixels each), a line end after every row, then the end.
Bytes RunLength(const PixelRows& rows, int bits) {
    Bytes out;
    for (const auto& row : rows) {
        for (std::size_t x = 0; x < row.size();) {
            std::size_t run = 1;
            while (x + run < row.size() && run < 255 && row[x + run] == row[x]) ++run;
            std::uint8_t value = static_cast<std::uint8_t>(bits == 4 ? (row[x] << 4) | row[x] : row[x]);
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(value);
            x += run;
        }
        out.push_back(0), out.push_back(0);
    }
    out.push_back(0), out.push_back(1);
    return out;
}

Sample MakeBitmap(int bits, int size, bool rle) {
    testing::BitmapDescription desc;
    desc.width = desc.height = size;
    desc.bitCount = static_cast<std::uint16_t>(bits);
    if (bits <= 8) {
        desc.palette = Palette(1 << bits);
        PixelRows rows = IndexRows(size, size, 1 << bits);
        desc.pixels = rle ? RunLength(rows, bits) : testing::PackRows(bits, rows);
        if (rle) desc.compression = bits == 8 ? 1 : 2;
    } else {
        desc.pixels = testing::PackRows(bits, ColourRows(size, size, bits));
    }
    std::string name = "bmp " + std::to_string(bits) + "-bit" + (rle ? " RLE" : "") + " " + std::to_string(size);
    return {name, "bmp", size, size, testing::BuildBitmap(desc)};
}

// A one-image icon file with a truthful directory entry.
Sample MakeIcon(int bits, int size) {
    const int colours = bits <= 8 ? 1 << bits : 0;
    PixelRows colour = colours ? IndexRows(size, size, colours) : ColourRows(size, size, bits);
    PixelRows mask(size, std::vector<std::uint32_t>(size, 0));
    for (int y = 0; y < size / 8; ++y)
        for (int x = 0; x < size; ++x) mask[y][x] = 1;  // a see-through band
    Bytes image = testing::BuildIconBitmap(size, size, static_cast<std::uint16_t>(bits),
                                           colours ? Palette(colours) : std::vector<platform::Rgba>{}, colour, mask);
    Bytes out;
    Put16(out, 0), Put16(out, 1), Put16(out, 1);
    out.push_back(static_cast<std::uint8_t>(size & 0xFF));
    out.push_back(static_cast<std::uint8_t>(size & 0xFF));
    out.push_back(static_cast<std::uint8_t>(colours & 0xFF));
    out.push_back(0);
    Put16(out, 1), Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, static_cast<std::uint32_t>(image.size())), Put32(out, 22);
    out.insert(out.end(), image.begin(), image.end());
    return {"ico " + std::to_string(bits) + "-bit " + std::to_string(size), "ico", size, size, out};
}

void Ours(const Sample& s) {
    auto graphic = s.type[0] == 'b' ? picture::ReadBitmap(s.bytes) : picture::ReadIcon(s.bytes);
    if (!graphic || graphic->size().width != s.width) throw std::runtime_error("our reader failed on " + s.name);
    bench::Keep(graphic);
}

bool Pixbuf(const Sample& s) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(s.type, nullptr);
    bool ok = loader && gdk_pixbuf_loader_write(loader, s.bytes.data(), s.bytes.size(), nullptr) &&
              gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    ok = pixbuf && gdk_pixbuf_get_width(pixbuf) == s.width;
    if (loader) g_object_unref(loader);
    return ok;
}

// Megapixels per second of one decoder: repeats until about 20 ms have passed.
double Speed(const Sample& s, const std::function<void()>& decode) {
    int times = 0;
    double start = bench::NowMicros(), took = 0;
    do {
        decode();
        ++times;
        took = bench::NowMicros() - start;
    } while (took < 20000);
    return static_cast<double>(s.width) * s.height * times / took;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<Sample> samples;
    for (int bits : {1, 4, 8}) samples.push_back(MakeBitmap(bits, 1024, false));
    samples.push_back(MakeBitmap(4, 1024, true));
    samples.push_back(MakeBitmap(8, 1024, true));
    for (int bits : {16, 24, 32}) samples.push_back(MakeBitmap(bits, 1024, false));
    samples.push_back(MakeBitmap(24, 64, false));
    samples.push_back(MakeBitmap(24, 2048, false));
    samples.push_back(MakeIcon(8, 32));
    samples.push_back(MakeIcon(32, 32));
    samples.push_back(MakeIcon(32, 256));

    for (const Sample& s : samples) {
        bool pixbufReads = Pixbuf(s);
        std::vector<double> ours, theirs;
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(Speed(s, [&] { Ours(s); }));
            if (pixbufReads) theirs.push_back(Speed(s, [&] { Pixbuf(s); }));
        }
        std::printf("decode|%s|%.2f|%.2f|MP/s\n", s.name.c_str(), bench::Median(ours),
                    pixbufReads ? bench::Median(theirs) : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
