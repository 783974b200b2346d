// tovrin-check [--json] DISC_FOLDER: lists every problem the program would meet on a
// disc. Exit status 0: it starts without an error box; 1: it would not; 2: the folder
// cannot be read or the command line is wrong.
#include <cstring>
#include <iostream>
#include <string>

#include "check/DiscCheck.h"
#include "check/Report.h"

namespace {

constexpr const char* kUsage =
    "usage: tovrin-check [--json] DISC_FOLDER\n"
    "Reads the disc folder (the one that holds Vq_Auto.ini) the way Tovrin would and\n"
    "lists every problem. Exit status: 0 when the disc starts without an error box,\n"
    "1 when it would show one, 2 when the folder cannot be read.\n";

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string folder;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--json") {
            json = true;
        } else if (!haveFolder && (arg.empty() || arg[0] != '-')) {
            folder = arg;
            haveFolder = true;
        } else {
            std::cerr << "tovrin-check: unexpected argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    if (!haveFolder) {
        std::cerr << kUsage;
        return 2;
    }

    tovrin::check::CheckResult result;
    try {
        result = tovrin::check::CheckDisc(folder);
    } catch (const std::exception& failure) {
        std::cerr << "tovrin-check: the check itself failed: " << failure.what() << '\n';
        return 2;
    }
    if (!result.folderReadable) {
        std::cerr << "tovrin-check: cannot read the folder \"" << folder << "\": " << result.folderError << '\n';
        return result.ExitStatus();
    }
    if (json) tovrin::check::WriteJson(std::cout, folder, result);
    else tovrin::check::WriteText(std::cout, result);
    return result.ExitStatus();
}
