// The command line's few forms.
#include "app/StartArguments.h"

#include "config/DiscFolder.h"

namespace tovrin {

StartRequest ReadStartArguments(const std::vector<std::string>& arguments, const std::string& programName) {
    const std::string usage = "Start it as " + programName + " [" + kChooseOption +
                              "] [DISC_FOLDER]: the menu of the disc in that folder, or of the program's "
                              "own folder without one; with " +
                              kChooseOption + " and no folder, a disc folder is asked for.";
    bool choose = false;
    bool optionsEnded = false;
    std::vector<std::string> folders;
    // Options count only before "--"; after it every argument, "--choose" too, is a folder. An
    // unknown option ends the reading at once.
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") optionsEnded = true;
        else if (!optionsEnded && argument == kChooseOption) choose = true;
        else if (!optionsEnded && argument.size() > 1 && argument.front() == '-')
            return {StartRequest::Kind::Wrong, {}, "Unknown option " + QuotedName(argument) + ". " + usage};
        else folders.push_back(argument);
    }
    // Counted after the loop, so "--choose" may stand before or after the folder: ["/media/cd",
    // "--choose"] gives DiscFolder "/media/cd".
    if (folders.size() > 1) return {StartRequest::Kind::Wrong, {}, "One disc folder at a time. " + usage};
    if (folders.size() == 1) return {StartRequest::Kind::DiscFolder, folders.front(), {}};
    // A repeated "--choose" is the same as one.
    return {choose ? StartRequest::Kind::ChooseDisc : StartRequest::Kind::ProgramFolder, {}, {}};
}

}  // namespace tovrin
