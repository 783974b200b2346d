// The readers of outside input, driven the way the program drives them.
#include "FuzzTargets.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Errors.h"
#include "config/TIniFile.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "config/metafile/ReadMetafile.h"
#include "platform/fake/RasterCanvas.h"

namespace tovrin::fuzz {
namespace {

// A private folder for the inputs that are only read from files, made once per
// process and removed when it ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string write(const char* name, Bytes input) const {
        std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        if (!out) throw std::runtime_error("cannot write " + file.string());
        return file.string();
    }

private:
    std::filesystem::path path_;
};

const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Big enough to reach the edges of small pictures, small enough to keep each run fast.
constexpr int kCanvasSide = 96;

void drawOnRaster(const Graphic& graphic, Transparency transparency) {
    platform::Raster raster(kCanvasSide, kCanvasSide, {10, 20, 30, 255});
    platform::fake::RasterCanvas canvas(raster);
    graphic.draw(canvas, 1, 1, transparency);
}

using Reader = std::shared_ptr<const Graphic> (*)(Bytes);

void readAndDraw(Reader read, Bytes input, std::initializer_list<Transparency> drawModes) {
    std::shared_ptr<const Graphic> graphic;
    try {
        graphic = read(input);
    } catch (const Exception&) {
        return;
    }
    if (!graphic) return;
    for (Transparency mode : drawModes) drawOnRaster(*graphic, mode);
}

}  // namespace

void ReadProfile(Bytes input) {
    TIniFile ini(scratch().write("Vq_Auto.ini", input));
    for (const char* section : {"img", "cd title", "menu font", "start", "menu", "links", "files"}) {
        std::vector<std::string> keys;
        ini.ReadSection(section, keys);
        for (const std::string& key : keys) ini.ReadString(section, key, "");
        ini.ReadString(section, "0", "");
    }
}

void LoadBitmap(Bytes input) {
    readAndDraw(picture::ReadBitmap, input, {Transparency::Opaque, Transparency::SeeThrough});
}

void LoadIcon(Bytes input) { readAndDraw(picture::ReadIcon, input, {Transparency::SeeThrough}); }

void PlayMetafile(Bytes input) { readAndDraw(ReadMetafile, input, {Transparency::SeeThrough}); }

}  // namespace tovrin::fuzz
