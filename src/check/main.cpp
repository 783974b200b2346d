// tovrin-check [--json] [--image OUT.iso] DISC_FOLDER: lists every problem the program
// would meet on a disc and, when asked and the disc has no error, writes its image.
// Exit status 0: it starts without an error box (and the image is written); 1: it
// would not (no image is written); 2: the folder cannot be read, the image cannot be
// written, or the command line is wrong.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "check/DiscCheck.h"
#include "check/DiscImage.h"
#include "check/DiscPrograms.h"
#include "check/Report.h"
#include "platform/SystemFiles.h"

namespace {

constexpr const char* kUsage =
    "usage: tovrin-check [--json] [--image OUT.iso] DISC_FOLDER\n"
    "Reads the disc folder (the one that holds Vq_Auto.ini) the way Tovrin would and\n"
    "lists every problem. With --image, a disc without errors is also written as an\n"
    "ISO 9660 image with Joliet and Rock Ridge, labelled with autorun.inf's label=.\n"
    "Exit status: 0 when the disc starts without an error box, 1 when it would show\n"
    "one, 2 when the folder cannot be read or the image cannot be written.\n";

struct Options {
    bool json = false;
    std::string folder;
    std::optional<std::string> image;
    std::string error;  // what is wrong with the command line
};

Options ReadOptions(const std::vector<std::string>& args) {
    Options options;
    bool haveFolder = false;
    for (std::size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--image") {
            if (i + 1 >= args.size() || options.image) options.error = "--image needs one file name";
            else options.image = args[++i];
        } else if (!haveFolder && (arg.empty() || arg[0] != '-')) {
            options.folder = arg;
            haveFolder = true;
        } else {
            options.error = "unexpected argument \"" + arg + "\"";
        }
    }
    if (options.error.empty() && !haveFolder) options.error = "no disc folder given";
    return options;
}

// Ends with exit status 2, in JSON too when JSON was asked for.
int Fail(const Options& options, const std::string& error, bool usage) {
    if (options.json) tovrin::check::WriteJsonFailure(std::cout, options.folder, error);
    std::cerr << "tovrin-check: " << error << '\n';
    if (usage) std::cerr << kUsage;
    return 2;
}

}  // namespace

int main() {
    // In UTF-8 on every system (Windows hands main its ANSI code page's text).
    const std::vector<std::string> args = tovrin::system::ProgramArguments();
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
    const Options options = ReadOptions(args);
    if (!options.error.empty()) return Fail(options, options.error, true);

    namespace check = tovrin::check;
    check::CheckResult result;
    try {
        result = check::CheckDisc(options.folder);
    } catch (const std::exception& failure) {
        return Fail(options, std::string("the check itself failed: ") + failure.what(), false);
    }
    if (!result.folderReadable)
        return Fail(options, "cannot read the folder \"" + options.folder + "\": " + result.folderError, false);

    int status = result.ExitStatus();
    std::optional<check::ImageOutcome> image;
    if (options.image) {
        image = check::ImageOutcome{*options.image, false, {}, {}};
        if (status != 0) {
            image->why = "the disc has errors";
        } else {
            image->label = check::VolumeLabel(check::ReadAutorun(options.folder + "/").label, options.folder);
            image->why = check::WriteDiscImage(options.folder, *options.image, image->label);
            image->written = image->why.empty();
            if (!image->written) status = 2;
        }
    }

    if (options.json) {
        check::WriteJson(std::cout, options.folder, result, status, image);
    } else {
        check::WriteText(std::cout, result);
        if (image && image->written)
            std::cout << "image written: " << image->path << " (volume label \"" << image->label << "\")\n";
    }
    if (image && !image->written) std::cerr << "tovrin-check: no image written: " << image->why << '\n';
    return status;
}
