// What the command line asks of a start: the program's own folder (no argument, as a
// disc's autorun starts it), a disc folder, or the folder chooser (the desktop entry's
// way when no disc is given).
#pragma once

#include <string>
#include <vector>

namespace tovrin {

inline constexpr const char* kChooseOption = "--choose";

struct StartRequest {
    enum class Kind { ProgramFolder, DiscFolder, ChooseDisc, Wrong } kind = Kind::ProgramFolder;
    std::string disc;     // DiscFolder: the folder or address as given
    std::string problem;  // Wrong: what is wrong and how the program is started
};

// "[--choose] [--] [DISC_FOLDER]": a folder given wins over --choose, so a desktop entry
// can say "--choose %u" and be started with or without a medium. programName is the
// executable's file name, for the usage line.
StartRequest ReadStartArguments(const std::vector<std::string>& arguments, const std::string& programName);

}  // namespace tovrin
