// The window's set-up alone (FormCreate) in-process on the headless platform, on the sample
// disc and on a disc of nine 1024 x 1024 24-bit bitmaps, split into reading the files,
// decoding the pictures and the rest (applying), against a plain read of the same files.
// Usage: setup_cost SAMPLE_DISC_FOLDER WORK_FOLDER [ROUNDS]
// Prints one line per figure: "setup|<disc> disc: <piece>|<median us>|<floor median us>|us".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Timing.h"
#include "config/MenuConfig.h"
#include "config/Paths.h"
#include "config/TIniFile.h"
#include "config/metafile/ReadMetafile.h"
#include "config/picture/PictureFile.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/PictureBytes.h"
#include "ui/MainU.h"

namespace fs = std::filesystem;
using namespace tovrin;

namespace {

const char* const kPictureKeys[] = {"back", "logo", "top", "close", "min", "bottom", "left", "center", "open"};

// Nine 1024 x 1024 24-bit bitmaps with smooth gradients (no runs, no flat areas).
void MakeLargeDisc(const fs::path& sample, const fs::path& disc) {
    fs::remove_all(disc);
    fs::copy(sample, disc, fs::copy_options::recursive);
    fs::create_directories(disc / "large");
    std::string img = "[img]\r\n";
    for (int n = 0; n < 9; ++n) {
        test::BitmapDescription desc;
        desc.width = desc.height = 1024;
        desc.bitCount = 24;
        test::PixelRows rows(1024, std::vector<std::uint32_t>(1024));
        for (std::uint32_t y = 0; y < 1024; ++y)
            for (std::uint32_t x = 0; x < 1024; ++x)
                rows[y][x] = ((x * 255 / 1023) << 16) | ((y * 255 / 1023) << 8) | ((x + y + 28u * n) & 0xFF);
        desc.pixels = test::PackRows(24, rows);
        std::string name = "picture" + std::to_string(n + 1) + ".bmp";
        test::WriteFile((disc / "large" / name).string(), test::BuildBitmap(desc));
        img += std::string(kPictureKeys[n]) + "=large\\" + name + "\r\n";
    }
    // The sample's menu file with its [img] section replaced.
    std::ifstream in(sample / "Vq_Auto.ini", std::ios::binary);
    std::string menu((std::istreambuf_iterator<char>(in)), {});
    std::size_t from = menu.find("[img]");
    std::size_t to = menu.find("\n[", from + 1);
    menu = menu.substr(0, from) + img + menu.substr(to + 1);
    std::ofstream(disc / "Vq_Auto.ini", std::ios::binary) << menu;
}

// The floor: every file the set-up reads, read whole into a buffer of its size with
// plain read(2) calls; no set-up can take less than getting its bytes.
std::size_t PlainRead(const std::vector<std::string>& files) {
    std::size_t total = 0;
    for (const std::string& file : files) {
        int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) continue;
        struct stat about {};
        ::fstat(fd, &about);
        std::vector<char> whole(static_cast<std::size_t>(about.st_size));
        std::size_t got = 0;
        ssize_t n = 0;
        while (got < whole.size() && (n = ::read(fd, whole.data() + got, whole.size() - got)) > 0) got += n;
        ::close(fd);
        total += got;
        bench::Keep(whole);
    }
    return total;
}

double TimeFormCreate(const std::string& folder) {
    platform::headless::HeadlessPlatform platform;
    platform.exePath = folder + "tovrin";
    TForm1 form(platform);
    form.NotifyLoaded();
    double start = bench::NowMicros();
    form.DoCreate();
    double took = bench::NowMicros() - start;
    if (platform.boxes.size() != 0 || form.ListBox1.Items().empty()) {
        std::fprintf(stderr, "setup_cost: the set-up did not complete on %s\n", folder.c_str());
        std::exit(1);
    }
    return took;
}

struct Pieces {
    double read = 0, decode = 0;
};

// The set-up's reading and decoding, each through the public function the set-up uses.
Pieces TimePieces(const std::string& folder) {
    Pieces pieces;
    double start = bench::NowMicros();
    const TIniFile MenuIni(folder + kConfigFileName);
    std::vector<std::pair<std::string, picture::PictureBytes>> files;
    for (const char* key : kPictureKeys) {
        std::string value = MenuIni.ReadString("img", key, "");
        std::string composed = ComposePath(folder, value);
        files.emplace_back(picture::PictureExtension(composed), picture::ReadPictureFile(composed, "too large"));
    }
    pieces.read = bench::NowMicros() - start;
    start = bench::NowMicros();
    for (auto& [kind, file] : files) {
        std::shared_ptr<const Graphic> graphic;
        if (kind == "bmp") graphic = picture::ReadBitmap(file.bytes());
        else if (kind == "ico") graphic = picture::ReadIcon(file.bytes());
        else graphic = ReadMetafile(file.bytes());
        bench::Keep(graphic);
    }
    pieces.decode = bench::NowMicros() - start;
    return pieces;
}

std::vector<std::string> FilesOf(const std::string& folder) {
    std::vector<std::string> files{folder + kConfigFileName};
    const TIniFile MenuIni(folder + kConfigFileName);
    for (const char* key : kPictureKeys)
        files.push_back(ResolvePath(ComposePath(folder, MenuIni.ReadString("img", key, ""))));
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SAMPLE_DISC_FOLDER WORK_FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const fs::path sample = fs::absolute(argv[1]);
    const fs::path work = fs::absolute(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    MakeLargeDisc(sample, work / "large-disc");

    for (auto [name, folder] : {std::pair<std::string, std::string>{"sample", sample.string() + "/"},
                                {"large", (work / "large-disc").string() + "/"}}) {
        const std::vector<std::string> files = FilesOf(folder);
        std::map<std::string, std::vector<double>> figures;
        for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches
            double start = bench::NowMicros();
            PlainRead(files);
            double floor = bench::NowMicros() - start;
            double total = TimeFormCreate(folder);
            Pieces pieces = TimePieces(folder);
            if (round < 0) continue;
            figures["floor"].push_back(floor);
            figures["FormCreate"].push_back(total);
            figures["read"].push_back(pieces.read);
            figures["decode"].push_back(pieces.decode);
            figures["apply"].push_back(std::max(0.0, total - pieces.read - pieces.decode));
        }
        const double floor = bench::Median(figures["floor"]);
        for (const char* piece : {"FormCreate", "read", "decode", "apply"})
            std::printf("setup|%s disc: %s|%.1f|%.1f|us\n", name.c_str(),
                        std::string(piece) == "apply" ? "apply (FormCreate - read - decode, 0 = within noise)" : piece,
                        bench::Median(figures[piece]), floor);
    }
    return 0;
}
