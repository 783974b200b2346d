// The programs of a disc, told apart by their first bytes: an ELF header is a Linux
// program, "MZ" in an .exe a Windows one.
#include "check/DiscPrograms.h"

#include <cstring>
#include <initializer_list>

#include "check/DiscNames.h"
#include "check/EncodingSniff.h"
#include "check/LinuxProgram.h"
#include "check/MenuOutline.h"
#include "config/Paths.h"
#include "config/TIniFile.h"
#include "config/Utf8.h"
#include "config/picture/PictureFile.h"
#include "platform/SystemFiles.h"

namespace tovrin::check {
namespace {

constexpr const char* kAutorunFile = "autorun.inf";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

enum class ProgramKind { None, Linux, Windows };

// Reads four bytes. The ELF magic makes a file a Linux program whatever its name, while "MZ"
// counts as Windows only with an .exe extension in any letter case; an unreadable file gives an
// empty head and is None.
ProgramKind KindOfProgram(const std::string& path) {
    const std::string head = ReadHead(path, 4);
    if (head ==
        "\x7F"
        "ELF")
        return ProgramKind::Linux;
    if (head.starts_with("MZ") && utf8::ToLower(picture::PictureExtension(path)) == "exe") return ProgramKind::Windows;
    return ProgramKind::None;
}

// The folder of the checker's own file, with its closing separator; empty when unknown.
std::string CheckerFolder() {
    // ExecutablePath is cut just after its last separator; a path with none gives empty, which
    // callers treat as unknown.
    std::string folder = system::ExecutablePath();
    const std::size_t end = folder.find_last_of(system::PathSeparators());
    if (end == std::string::npos) return {};
    folder.resize(end + 1);
    return folder;
}

// Where this installation keeps a program, as a path beside the checker's own (an
// installed layout or a build folder's); empty when none of them is there.
std::string Installed(std::initializer_list<const char*> besideChecker) {
    const std::string folder = CheckerFolder();
    if (folder.empty()) return {};
    // Candidates are tried in the order given, and the first regular file wins.
    for (const char* relative : besideChecker) {
        const std::string path = system::FullPath(folder + relative);
        if (system::KindOf(path) == system::FileKind::Regular) return path;
    }
    return {};
}

// Versions compare as int vectors, part by part: glibc {2,4} is below {2,31} although "2.4" sorts
// after "2.31" as text, and an empty version passes any floor.
bool StartsOnEveryPc(const LinuxProgram& program) { return program.notForPc.empty() && program.glibc <= kGlibcFloor; }

// The Linux program of this installation that every desktop can start: the package's,
// or a source tree's portable build (its everyday build needs the glibc it was built
// on). Empty when there is none.
std::string InstalledPortable() {
    const std::string folder = CheckerFolder();
    if (folder.empty()) return {};
    // The package's program beside the checker comes before the source tree's portable build; a
    // file that is there but fails StartsOnEveryPc is passed over.
    for (const char* relative : {"tovrin", "../build-portable/tovrin"}) {
        const std::string path = system::FullPath(folder + relative);
        if (system::KindOf(path) == system::FileKind::Regular && StartsOnEveryPc(ReadLinuxProgram(path))) return path;
    }
    return {};
}

constexpr const char* kPortableElsewhere =
    "an installed Tovrin has it as /usr/bin/tovrin; a source tree makes it as build-portable/tovrin with bash "
    "tools/build-portable.sh";

std::string VersionText(const std::vector<int>& version) {
    std::string text;
    // Joins the parts with dots: {2,31} gives "2.31", and no parts give an empty text.
    for (const int part : version) text += (text.empty() ? "" : ".") + std::to_string(part);
    return text;
}

std::string CopyHint(const std::string& name, const std::string& installed, const std::string& otherwise) {
    return "copy " + name + " into the disc folder (" +
           (installed.empty() ? otherwise : "this installation has it as " + installed) + ")";
}

// The program of an open= value: a quoted path, or the text up to the first blank;
// what follows is its command line.
std::string OpenProgram(const std::string& open) {
    // "\"My App.exe\" /s" gives My App.exe, and an unclosed quote keeps the rest; "setup.exe /s"
    // gives setup.exe, while an unquoted value starting with a blank or tab gives an empty name.
    if (open.starts_with('"')) {
        const std::size_t end = open.find('"', 1);
        return open.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    return open.substr(0, open.find_first_of(" \t"));
}

void CheckLinuxProgram(const std::string& name, const LinuxProgram& program, std::vector<Finding>& findings) {
    const std::string portable = InstalledPortable();
    const std::string instead =
        "put the portable build in its place (" +
        (portable.empty() ? std::string(kPortableElsewhere) : "this installation has it as " + portable) + ")";
    // A program not for the PC is reported alone, and the glibc test applies only to one that is,
    // so each program yields at most one finding.
    if (!program.notForPc.empty())
        findings.push_back({.file = name,
                            .kind = Kind::NotForPc,
                            .text = "the Linux program is " + program.notForPc +
                                    ": it does not start on the x86-64 PCs the disc is for; " + instead});
    else if (program.glibc > kGlibcFloor)
        findings.push_back({.file = name,
                            .kind = Kind::NewerGlibc,
                            .text = "the Linux program needs glibc " + VersionText(program.glibc) + " (" +
                                    program.glibcName +
                                    ") and does not start on older systems such as Debian 11 "
                                    "or Ubuntu 20.04, which have glibc " +
                                    VersionText(kGlibcFloor) + "; " + instead});
}

}  // namespace

Autorun ReadAutorun(const std::string& folder) {
    Autorun autorun;
    // Looked up with ResolveOnDisc, so on a case-ignoring system "AUTORUN.INF" is found, and path
    // carries the disc's own spelling.
    const ResolvedPath found = ResolveOnDisc(folder, kAutorunFile);
    // Anything but a regular file leaves the returned Autorun with an empty path, which
    // CheckDiscPrograms takes as no autorun.
    if (system::KindOf(found.path) != system::FileKind::Regular) return autorun;
    autorun.path = found.path;
    // Cuts the folder prefix off the resolved path, which relies on that path starting with folder
    // exactly as given.
    autorun.relative = found.path.substr(folder.size());
    const TIniFile ini(found.path);
    autorun.open = ini.ReadString("autorun", "open", "");
    autorun.label = ini.ReadString("autorun", "label", "");
    return autorun;
}

std::string VolumeLabel(const std::string& label, const std::string& folder) {
    constexpr std::size_t kVolumeIdBytes = 32;
    std::string name = label;
    if (name.empty()) {
        // Without a label the folder's own name is taken: "/home/u/MyDisc/" loses its trailing
        // separators and yields "MyDisc", and a name with no separator stays whole.
        name = system::CanonicalPath(folder);
        while (name.size() > 1 && system::PathSeparators().find(name.back()) != std::string_view::npos) name.pop_back();
        name = name.substr(name.find_last_of(system::PathSeparators()) + 1);
    }
    // Cut to the 32 bytes of the volume id with utf8::CutToBytes.
    return std::string(utf8::CutToBytes(name, kVolumeIdBytes));
}

void CheckDiscPrograms(const std::string& folder, const Autorun& autorun, std::vector<Finding>& findings) {
    auto warn = [&](Kind kind, const std::string& file, int line, std::string text) {
        findings.push_back({.file = file, .line = line, .kind = kind, .text = std::move(text)});
    };

    bool forLinux = false, forWindows = false;
    // Only the folder's top level is examined, each regular file once; folder + name again needs
    // the folder's closing separator, and every Linux program found is checked on its own.
    for (const std::string& name : system::FolderEntries(folder)) {
        const std::string path = folder + name;
        if (system::KindOf(path) != system::FileKind::Regular) continue;
        switch (KindOfProgram(path)) {
            case ProgramKind::Linux:
                forLinux = true;
                // The execute bit is judged only where files carry one, so a checker on a system
                // without such bits never reports it.
                if (system::FilesHaveExecuteBits() && !system::HasExecuteBit(path))
                    warn(Kind::NoExecuteBit, name, 0,
                         "the Linux program has no execute bit and does not start: give it one (chmod +x), and "
                         "burn the disc with Rock Ridge so that it keeps it");
                CheckLinuxProgram(name, ReadLinuxProgram(path), findings);
                break;
            case ProgramKind::Windows: forWindows = true; break;
            case ProgramKind::None: break;
        }
    }
    if (!forLinux)
        warn(Kind::NoProgramFor, "tovrin", 0,
             "the disc has no program for Linux: " + CopyHint("tovrin", InstalledPortable(), kPortableElsewhere));
    if (!forWindows)
        warn(Kind::NoProgramFor, "tovrin.exe", 0,
             "the disc has no program for Windows: " +
                 CopyHint("tovrin.exe", Installed({"../lib/tovrin/tovrin.exe", "windows/tovrin.exe"}),
                          "the Tovrin package carries it as /usr/lib/tovrin/tovrin.exe; a source tree builds it as "
                          "build/windows/tovrin.exe when mingw-w64 is installed"));

    // Without an autorun.inf the checks end here.
    if (autorun.path.empty()) return;
    // The head of autorun.inf is sniffed for encoding trouble, reported with the user's code page
    // and the line where it shows.
    if (const auto trouble = SniffEncoding(ReadHead(autorun.path), system::UserCodePage()))
        warn(Kind::Encoding, autorun.relative, trouble->line, trouble->text);
    const MenuOutline outline = ReadMenuOutline(autorun.path);
    // All open= findings point at that key's line in the file.
    const int line = outline.LineOf("autorun", "open");
    const std::string program = OpenProgram(autorun.open);
    if (program.empty()) {
        warn(Kind::AutorunProgram, autorun.relative, line,
             "[autorun] names no program to start (open=): Windows starts nothing when the disc goes in");
        return;
    }
    // The named program is taken relative to the disc folder; a file that is there but is not an
    // .exe starting with "MZ", a Linux program included, is reported as no Windows program.
    const std::string path = ResolvePath(ComposePath(folder, program));
    if (system::KindOf(path) != system::FileKind::Regular)
        warn(Kind::AutorunProgram, autorun.relative, line,
             "open= names " + Quoted(program) +
                 ", which is not on the disc: Windows starts nothing when the disc goes in");
    else if (KindOfProgram(path) != ProgramKind::Windows)
        warn(Kind::AutorunProgram, autorun.relative, line,
             "open= names " + Quoted(program) + ", which is not a Windows program: Windows cannot start it");
}

}  // namespace tovrin::check
