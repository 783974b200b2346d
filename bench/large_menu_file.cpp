// FormCreate on the sample disc whose menu file has grown to just under the 4 MB the
// program reads (ten 350 KB lines in a section of notes before everything else, and
// 2000 more menu entries), against one plain read of that file: the set-up should
// read it about once.
// Usage: large_menu_file SAMPLE_DISC_FOLDER WORK_FOLDER [ROUNDS]
// Prints: "menufile|FormCreate, 3.5 MB menu file|<median us>|<floor median us>|us".
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Timing.h"
#include "config/MenuConfig.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/MainU.h"

namespace fs = std::filesystem;
using namespace tovrin;

namespace {

void MakeDisc(const fs::path& sample, const fs::path& disc) {
    fs::remove_all(disc);
    fs::copy(sample, disc, fs::copy_options::recursive);
    std::ifstream in(sample / kConfigFileName, std::ios::binary);
    std::string menu((std::istreambuf_iterator<char>(in)), {});
    std::string more;
    for (int i = 0; i < 2000; ++i) more += "m" + std::to_string(i) + "=Entry " + std::to_string(i) + "\r\n";
    const std::size_t at = menu.find("\n[", menu.find("[menu]")) + 1;
    menu.insert(at == 0 ? menu.size() : at, more);
    std::ofstream out(disc / kConfigFileName, std::ios::binary);
    out << "[notes]\r\n";
    const std::string line(350 << 10, 'n');
    for (int i = 0; i < 10; ++i) out << "note" << i << "=" << line << "\r\n";
    out << menu;
}

// The floor: the whole file through read(2) in 1 MiB pieces into one buffer, the
// fastest plain way here (one read into a fresh buffer of the whole file costs far more in page
// faults than the reading itself).
void PlainRead(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    std::vector<char> piece(1 << 20);
    while (::read(fd, piece.data(), piece.size()) > 0) bench::Keep(piece);
    ::close(fd);
}

double TimeFormCreate(const std::string& folder) {
    platform::headless::HeadlessPlatform platform;
    platform.exePath = folder + "tovrin";
    TForm1 form(platform);
    form.NotifyLoaded();
    const double start = bench::NowMicros();
    form.DoCreate();
    const double took = bench::NowMicros() - start;
    if (!platform.boxes.empty() || form.ListBox1.Items().size() < 2000) {
        std::fprintf(stderr, "large_menu_file: the set-up did not complete on %s (%zu entries%s%s)\n", folder.c_str(),
                     form.ListBox1.Items().size(), platform.boxes.empty() ? "" : ", box: ",
                     platform.boxes.empty() ? "" : platform.boxes.front().text.c_str());
        std::exit(1);
    }
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SAMPLE_DISC_FOLDER WORK_FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const fs::path disc = fs::absolute(argv[2]) / "large-menu-file";
    MakeDisc(fs::absolute(argv[1]), disc);
    const std::string folder = disc.string() + "/";
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    std::vector<double> ours, floor;
    for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches
        double start = bench::NowMicros();
        PlainRead(folder + kConfigFileName);
        const double plain = bench::NowMicros() - start;
        const double setup = TimeFormCreate(folder);
        if (round < 0) continue;
        floor.push_back(plain);
        ours.push_back(setup);
    }
    std::printf("menufile|FormCreate, 3.5 MB menu file|%.1f|%.1f|us\n", bench::Median(ours), bench::Median(floor));
    fs::remove_all(disc);
    return 0;
}
