// Our bitmap and icon readers against gdk-pixbuf's loaders on the same bytes in memory:
// every depth at three sizes, run-length and bitfields files, icons, and the bitmaps and
// icons of a skin folder taken together, in megapixels per second.
// Usage: decode_speed [ROUNDS [SKIN_FOLDER [NAME]]] (NAME: only the rows whose name holds it)
// Prints one line per row: "decode|<name>|<our MP/s>|<pixbuf MP/s>|MP/s" (0 when a loader fails).
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Timing.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "support/PictureBytes.h"

using namespace tovrin;
using test::Bytes;
using test::PixelRows;

namespace {

struct File {
    const char* type;  // gdk-pixbuf's loader name
    int width;
    Bytes bytes;
};

// One row of the table: one file, or several decoded one after the other.
struct Sample {
    std::string name;
    std::uint64_t pixels;
    std::vector<File> files;
};

// Palette indexes in runs of 13 across and bands of 9 down; colours as a smooth gradient.
PixelRows IndexRows(int width, int height, int colours) {
    PixelRows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y][x] = static_cast<std::uint32_t>((x / 13 + (y / 9) * 3) % colours);
    return rows;
}

// Masks of the bitfields rows: 5-6-5 at 16 bits, 10-10-10 at 32 bits.
constexpr std::uint32_t k565[] = {0xF800, 0x07E0, 0x001F};
constexpr std::uint32_t k1010[] = {0x3FF00000, 0x000FFC00, 0x000003FF};

PixelRows ColourRows(int width, int height, int bits, bool bitfields = false) {
    PixelRows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t r = x * 255 / width, g = y * 255 / height, b = (x + y) & 0xFF;
            if (bits == 16 && bitfields) rows[y][x] = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            else if (bits == 16) rows[y][x] = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            else if (bitfields) rows[y][x] = (r << 22) | (g << 12) | (b << 2);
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

enum class Coding { Plain, RunLength, BitFields };

Sample MakeBitmap(int bits, int size, Coding coding = Coding::Plain) {
    test::BitmapDescription desc;
    desc.width = desc.height = size;
    desc.bitCount = static_cast<std::uint16_t>(bits);
    const bool rle = coding == Coding::RunLength, bitfields = coding == Coding::BitFields;
    if (bits <= 8) {
        desc.palette = Palette(1 << bits);
        PixelRows rows = IndexRows(size, size, 1 << bits);
        desc.pixels = rle ? test::EncodeRunLength(bits, rows) : test::PackRows(bits, rows);
        if (rle) desc.compression = bits == 8 ? 1 : 2;
    } else {
        desc.pixels = test::PackRows(bits, ColourRows(size, size, bits, bitfields));
        if (bitfields) {
            desc.compression = 3;
            desc.masks = bits == 16 ? std::vector<std::uint32_t>(std::begin(k565), std::end(k565))
                                    : std::vector<std::uint32_t>(std::begin(k1010), std::end(k1010));
        }
    }
    std::string name = "bmp " + std::to_string(bits) + "-bit" +
                       (rle         ? " RLE"
                        : bitfields ? " bitfields"
                                    : "") +
                       " " + std::to_string(size);
    return {name, static_cast<std::uint64_t>(size) * size, {{"bmp", size, test::BuildBitmap(desc)}}};
}

// A one-image icon file with a truthful directory entry.
Sample MakeIcon(int bits, int size) {
    const int colours = bits <= 8 ? 1 << bits : 0;
    PixelRows colour = colours ? IndexRows(size, size, colours) : ColourRows(size, size, bits);
    PixelRows mask(size, std::vector<std::uint32_t>(size, 0));
    for (int y = 0; y < size / 8; ++y)
        for (int x = 0; x < size; ++x) mask[y][x] = 1;  // a see-through band
    Bytes image = test::BuildIconBitmap(size, size, static_cast<std::uint16_t>(bits),
                                        colours ? Palette(colours) : std::vector<platform::Rgba>{}, colour, mask);
    const auto side = static_cast<std::uint8_t>(size & 0xFF);
    Bytes out = test::BuildIcon(
        {image}, 1, {{side, side, static_cast<std::uint8_t>(colours & 0xFF), static_cast<std::uint16_t>(bits)}});
    return {"ico " + std::to_string(bits) + "-bit " + std::to_string(size),
            static_cast<std::uint64_t>(size) * size,
            {{"ico", size, out}}};
}

// Every bitmap and icon of a skin folder, decoded one after the other.
Sample ReadSkin(const std::string& folder) {
    Sample skin{"sample skin, all ", 0, {}};
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        const std::string extension = path.extension().string();
        if (extension != ".bmp" && extension != ".ico") continue;
        std::ifstream in(path, std::ios::binary);
        File file{extension == ".bmp" ? "bmp" : "ico", 0, Bytes(std::istreambuf_iterator<char>(in), {})};
        auto graphic = extension == ".bmp" ? picture::ReadBitmap(file.bytes) : picture::ReadIcon(file.bytes);
        file.width = graphic->size().width;
        skin.pixels += static_cast<std::uint64_t>(graphic->size().width) * graphic->size().height;
        skin.files.push_back(std::move(file));
    }
    skin.name += std::to_string(skin.files.size()) + " bitmaps and icons";
    return skin;
}

void Ours(const Sample& s) {
    for (const File& f : s.files) {
        auto graphic = f.type[0] == 'b' ? picture::ReadBitmap(f.bytes) : picture::ReadIcon(f.bytes);
        if (!graphic || graphic->size().width != f.width) throw std::runtime_error("our reader failed on " + s.name);
        bench::Keep(graphic);
    }
}

bool Pixbuf(const Sample& s) {
    for (const File& f : s.files) {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(f.type, nullptr);
        bool ok = loader && gdk_pixbuf_loader_write(loader, f.bytes.data(), f.bytes.size(), nullptr) &&
                  gdk_pixbuf_loader_close(loader, nullptr);
        GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
        ok = pixbuf && gdk_pixbuf_get_width(pixbuf) == f.width;
        if (loader) g_object_unref(loader);
        if (!ok) return false;
    }
    return true;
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
    return static_cast<double>(s.pixels) * times / took;
}

}  // namespace

int main(int argc, char** argv) {
    // Fixed allocator thresholds, so that neither reader's pictures land in fresh memory
    // on some rounds and in reused memory on others, depending on which of the two
    // freed the larger block last: the rows compare decoding, not first-touch faults.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::string only = argc > 3 ? argv[3] : "";
    std::vector<Sample> samples;
    auto add = [&](Sample sample) {
        if (sample.name.find(only) != std::string::npos) samples.push_back(std::move(sample));
    };
    for (int size : {64, 1024, 2048})
        for (int bits : {1, 4, 8, 16, 24, 32}) add(MakeBitmap(bits, size));
    for (int size : {1024, 2048}) {
        add(MakeBitmap(4, size, Coding::RunLength));
        add(MakeBitmap(8, size, Coding::RunLength));
    }
    add(MakeBitmap(16, 1024, Coding::BitFields));
    add(MakeBitmap(32, 1024, Coding::BitFields));
    for (int bits : {4, 8, 24, 32}) add(MakeIcon(bits, 32));
    add(MakeIcon(32, 256));
    if (argc > 2 && std::string(argv[2]) != "-") add(ReadSkin(argv[2]));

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
