// One problem the disc checker found, and what a whole check found.
#pragma once

#include <string>
#include <vector>

namespace tovrin::check {

enum class Severity { Error, Warning };

// What a finding is about; findings of one kind are alike but for their subject.
enum class Kind {
    MenuFileMissing,   // the notice box at start
    SetupError,        // a value the set-up rejects with an error box
    MenuFileCase,      // the menu file found only by ignoring letter case
    CodePage,          // read in the user's code page
    Encoding,          // text in an encoding the reader does not take as meant
    UnreadSection,     // a section the program never reads
    RepeatedSection,   // a second section of one name
    RepeatedKey,       // a second key of one name in a section
    UnreadKey,         // a key the program never reads
    MissingFile,       // a picture, page or file that does not exist
    CaseIgnored,       // a path found only by ignoring letter case
    NoPictures,        // no [img] section: a bare window
    MetafileStops,     // a metafile whose drawing stops at a broken record
    PictureCut,        // a picture larger than its box
    Fringe,            // antialiased edges around the see-through colour
    TitleOutside,      // the title reaching outside the window
    TitleOverButton,   // the title over the close or minimise button
    TitleUnderRun,     // the run button over the title
    TitleAmpersand,    // a lone "&" in the title
    NoStartPage,       // [start] start empty
    EntryWithoutPage,  // an entry with no [links] value
    EntryWithoutFile,  // an entry with no [files] key
    UnreachedKey,      // a [links] or [files] key no entry reaches
    WindowsOnly,       // an entry file that starts on Windows only
    LinuxOnly,         // an entry file that starts on Linux only
    NoExecuteBit,      // a script or Linux program without its execute bit
    NotForPc,          // a Linux program not made for x86-64 Linux
    NewerGlibc,        // a Linux program that needs a newer glibc than older systems have
    AutorunProgram,    // autorun.inf's open= names no program on the disc
    NoProgramFor,      // the disc has no program for one of the systems
};

// The kind's name in the JSON report.
const char* KindName(Kind kind);

// Where a finding of a group stands and what it said on its own.
struct Occurrence {
    int line = 0;
    std::string text;
};

struct Finding {
    std::string file{};  // relative to the disc folder
    int line = 0;        // from 1; 0 when the finding is about the whole file
    Severity severity = Severity::Warning;
    Kind kind = Kind::SetupError;
    std::string text{};
    // For a value the set-up rejects: where it stands and the error box's exact text.
    std::string section{};
    std::string key{};
    std::string boxText{};
    // Why: the picture reader's own check, or what is absent or wrong in the file.
    std::string reason{};
    // A group of findings of one kind in one file stands as one finding: the first
    // one's line and text, then how many there are. Empty for a single finding.
    std::vector<Occurrence> group{};

    // How many problems the finding stands for.
    int Count() const { return group.empty() ? 1 : static_cast<int>(group.size()); }
};

struct CheckResult {
    bool folderReadable = true;
    std::string folderError;        // why the folder could not be read
    std::vector<Finding> findings;  // sorted by file and line

    // Problems of that severity, each member of a group counted.
    int Count(Severity severity) const;
    // 0: the disc starts without an error box; 1: it would show one; 2: no folder.
    int ExitStatus() const;
};

// Warnings of one kind in one file that come kGroupFrom times or more become one
// finding with a count. Errors always stand alone: each is a box of its own.
constexpr int kGroupFrom = 3;
void GroupRepeated(std::vector<Finding>& findings);

}  // namespace tovrin::check
