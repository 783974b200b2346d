// The disc checker: the program's own presence test, profile reader and set-up run
// over the disc, then what the program would meet later (pages, entry files) and what
// an author most likely meant but the program never reads.
#include "check/DiscCheck.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "check/DiscNames.h"
#include "check/DiscPrograms.h"
#include "check/EncodingSniff.h"
#include "check/KeyedEdges.h"
#include "check/MenuOutline.h"
#include "check/NameSuggestion.h"
#include "check/SetupRun.h"
#include "config/MenuConfig.h"
#include "config/Paths.h"
#include "config/TIniFile.h"
#include "config/Utf8.h"
#include "config/metafile/MetafileGraphic.h"
#include "config/picture/BitmapGraphic.h"
#include "config/picture/PictureFile.h"
#include "platform/SystemFiles.h"
#include "platform/headless/RasterCanvas.h"
#include "toolkit/LabelText.h"

namespace tovrin::check {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Lower(const std::string& text) { return utf8::ToLower(text); }

// The sets are filled with lower-cased names, so the looked-up name is lower-cased too.
bool Contains(const std::set<std::string>& names, const std::string& name) { return names.contains(Lower(name)); }

// The hint added to a missing-file warning: "://" anywhere, a drive letter such as "C:\setup.exe"
// (":" as second character), or a leading slash or backslash; otherwise empty.
std::string Lookup(const std::string& value) {
    if (value.find("://") != std::string::npos) return "; a value names a file on the disc, never a web address";
    if ((value.size() > 1 && value[1] == ':') || value.starts_with("\\") || value.starts_with("/"))
        return "; a value is always relative to the disc folder, never an absolute path";
    return "";
}

// Collects the findings for one disc folder; folder_ ends in a separator (see CheckDisc), so
// Relative can cut it off a resolved path.
class Checker {
public:
    explicit Checker(std::string folder) : folder_(std::move(folder)) {}

    CheckResult Run();

private:
    void CheckMenuFile();
    void Warn(Kind kind, int line, std::string text) {
        result_.findings.push_back({.file = menuFile_, .line = line, .kind = kind, .text = std::move(text)});
    }
    // A path outside the folder is returned whole.
    std::string Relative(const std::string& path) const {
        return path.starts_with(folder_) ? path.substr(folder_.size()) : path;
    }

    void CheckEncoding();
    void AddSetupErrors();
    std::string ValueReason(const SetupFailure& failure) const;
    void CheckUnreadNames();
    void CheckPictures();
    void CheckFringe(int line, const std::string& value, const TImage& box);
    void CheckTitle();
    void CheckTitleAmpersands(const std::string& caption);
    void CheckStartPage();
    void CheckEntries();
    // The file a value names, found the way the program finds it; a warning when it
    // does not exist or is found only by ignoring letter case. False when missing.
    bool CheckExists(int line, const std::string& what, const std::string& value, std::string& resolved);
    void CheckRunnable(int line, const std::string& what, const std::string& path);
    std::string ValueOf(const std::string& section, const std::string& key) const;

    std::string folder_;
    // Until the menu file is found, findings carry its expected name; afterwards its name as found
    // on the disc.
    std::string menuFile_ = kConfigFileName;
    std::string menuPath_;
    MenuOutline outline_;
    bool namesGarbled_ = false;  // read in an encoding it was not written in
    SetupRun setup_;
    CheckResult result_;
};

CheckResult Checker::Run() {
    result_.folderError = system::FolderReadError(folder_);
    // An unreadable folder ends the check with no findings; the error text is the only result.
    if (!result_.folderError.empty()) {
        result_.folderReadable = false;
        return result_;
    }
    CheckMenuFile();
    // Runs whether or not the menu file was found, so a disc without one still has its autorun and
    // programs checked.
    CheckDiscPrograms(folder_, ReadAutorun(folder_), result_.findings);

    // The menu file first, then the others by name; each by line.
    std::stable_sort(result_.findings.begin(), result_.findings.end(), [&](const Finding& a, const Finding& b) {
        // false sorts before true, so the menu file's findings come first; stable_sort keeps
        // findings on the same line in the order they were added.
        return std::tuple(a.file != menuFile_, a.file, a.line) < std::tuple(b.file != menuFile_, b.file, b.line);
    });
    GroupRepeated(result_.findings);
    return result_;
}

void Checker::CheckMenuFile() {
    platform::headless::HeadlessPlatform probe;
    // The probe's program sits in the disc folder, so the presence test looks there; its notice
    // becomes the finding's text and box text.
    probe.exePath = folder_ + "tovrin";
    std::string notice;
    if (!ConfigFilePresent(probe, [&](const std::string& text) { notice = text; })) {
        result_.findings.push_back({.file = menuFile_,
                                    .severity = Severity::Error,
                                    .kind = Kind::MenuFileMissing,
                                    .text = notice,
                                    .boxText = notice,
                                    .reason = "there is no " + Quoted(kConfigFileName) + " in the disc folder"});
        // Without a menu file nothing more of it is checked.
        return;
    }
    const ResolvedPath menu = ResolveOnDisc(folder_, kConfigFileName);
    menuFile_ = Relative(menu.path);
    menuPath_ = menu.path;
    if (menu.caseIgnored)
        Warn(Kind::MenuFileCase, 0,
             "the program looks for " + Quoted(kConfigFileName) +
                 " and finds this file only by ignoring letter case: fine on Windows, slow and fragile elsewhere");

    outline_ = ReadMenuOutline(menu.path);
    // Runs before the set-up checks, so namesGarbled_ is set when CheckUnreadNames and
    // CheckPictures look at it.
    CheckEncoding();

    // The set-up's reads, failures and form feed every check that follows.
    setup_ = RunSetup(folder_);
    AddSetupErrors();
    // Skipped when names are garbled, as no name read would then match the set-up's.
    if (!namesGarbled_) CheckUnreadNames();
    CheckPictures();
    CheckTitle();
    CheckStartPage();
    CheckEntries();
}

void Checker::AddSetupErrors() {
    for (const SetupFailure& failure : setup_.failures) {
        const std::string reason = ValueReason(failure);
        const SetupRead& row = failure.row;
        result_.findings.push_back(
            {.file = menuFile_,
             .line = outline_.LineOf(row.section, row.key),
             .severity = Severity::Error,
             .kind = Kind::SetupError,
             .text = "[" + row.section + "] " + row.key + ": " + failure.boxText + " (" + reason + ")",
             .section = row.section,
             .key = row.key,
             .boxText = failure.boxText,
             .reason = reason});
    }
}

// Why a value failed: the picture reader's check, or what the value lacks.
std::string Checker::ValueReason(const SetupFailure& failure) const {
    const SetupRead& row = failure.row;
    // The picture reader's own reason wins; the rest are tested in order, so a missing section is
    // reported before a missing key, and an empty value before its form.
    if (!failure.reason.empty()) return failure.reason;
    if (!outline_.Find(row.section)) return "there is no [" + row.section + "] section";
    if (!outline_.FindKey(row.section, row.key))
        return "there is no " + Quoted(row.key) + " key in [" + row.section + "]";
    if (row.value.empty()) return "the value is empty";
    if (row.section == "img") {
        // "logo.png" gives "png" and the list of read kinds; "logo.BMP" passes, being lower-cased,
        // and whether the file exists picks one of the last two texts.
        const std::string extension = Lower(picture::PictureExtension(row.value));
        if (extension != "bmp" && extension != "ico" && extension != "wmf" && extension != "emf")
            return "only .bmp, .ico, .wmf and .emf pictures are read";
        const std::string path = ResolvePath(ComposePath(folder_, row.value));
        return system::KindOf(path) == system::FileKind::Missing ? "the file does not exist"
                                                                 : "the file cannot be read";
    }
    // A colour is any "color" key, or "back" of [menu font]; every other failed value was read as
    // a whole number.
    const bool colour = row.key == "color" || (row.section == "menu font" && row.key == "back");
    if (!colour) return "not a whole number";
    // "#FF0000" gets the hint, since the reader takes a colour name or a number but not that form.
    return row.value.starts_with("#") ? "neither a colour name nor a whole number: #RRGGBB is the HTML form"
                                      : "neither a colour name nor a whole number";
}

void Checker::CheckEncoding() {
    // An encoding problem is reported alone: the code-page warning is not added on top of it.
    if (const auto trouble = SniffEncoding(ReadHead(menuPath_), system::UserCodePage())) {
        Warn(Kind::Encoding, trouble->line, trouble->text);
        namesGarbled_ = trouble->line == 0;  // wide text: every name read with zero bytes in it
        return;
    }
    // Only a file read in the code page warns here.
    if (outline_.encoding != profile::FileEncoding::CodePage) return;
    Warn(Kind::CodePage, 0,
         "the file is not UTF-8, so it is read in the code page of the user's language (here " +
             std::to_string(system::UserCodePage()) +
             "); a computer set to another language reads its letters differently: save it as UTF-8");
}

std::string Checker::ValueOf(const std::string& section, const std::string& key) const {
    // The first read of a pair wins; a pair never read gives an empty value, the same as an empty
    // one.
    for (const SetupRead& read : setup_.reads)
        if (read.section == section && read.key == key) return read.value;
    return {};
}

// Sections and keys the set-up never reads, and repeated ones of which it reads only
// the first. "links" and "files" are read by the actions, keyed by entry.
void Checker::CheckUnreadNames() {
    // Seeded so that these two sections never count as unread, though the set-up's reads do not
    // include them.
    std::set<std::string> sections{"links", "files"};
    std::map<std::string, std::set<std::string>> keys;
    for (const SetupRead& read : setup_.reads) {
        sections.insert(Lower(read.section));
        // Stored lower-cased, so "[IMG]" and "[img]" are the same section here.
        keys[Lower(read.section)].insert(Lower(read.key));
    }

    std::map<std::string, int> firstSection;
    for (const OutlineSection& section : outline_.sections) {
        const std::string name = Lower(section.name);
        // An unread section is reported at each occurrence, and its keys are not looked at.
        if (!Contains(sections, name)) {
            Warn(Kind::UnreadSection, section.line,
                 "section [" + section.name + "] is never read" + Suggestion(name, sections, "[", "]"));
            continue;
        }
        // Only read sections reach the repeat test; try_emplace keeps the first line, so a third
        // "[img]" also points back at the first.
        if (auto [first, isNew] = firstSection.try_emplace(name, section.line); !isNew) {
            Warn(Kind::RepeatedSection, section.line,
                 "section [" + section.name + "] is never read: only the first [" + section.name + "], on line " +
                     std::to_string(first->second) + ", is");
            continue;
        }
        // A fresh map for each occurrence: keys repeat only within one section block.
        std::map<std::string, int> firstKey;
        for (const OutlineKey& key : section.keys) {
            const std::string keyName = Lower(key.name);
            if (auto [first, isNew] = firstKey.try_emplace(keyName, key.line); !isNew) {
                Warn(Kind::RepeatedKey, key.line,
                     "key " + Quoted(key.name) + " of [" + section.name + "] is already on line " +
                         std::to_string(first->second) + "; the program reads only that value");
                continue;
            }
            // Repeated keys in these two sections are still reported above; only the unread test
            // is skipped, as their keys are entry positions.
            if (name == "links" || name == "files") continue;
            if (!Contains(keys[name], keyName))
                Warn(Kind::UnreadKey, key.line,
                     "key " + Quoted(key.name) + " in [" + section.name + "] is never read" +
                         Suggestion(keyName, keys[name], "\"", "\""));
        }
    }
}

bool Checker::CheckExists(int line, const std::string& what, const std::string& value, std::string& resolved) {
    const ResolvedPath path = ResolveOnDisc(folder_, value);
    // resolved is set before the test, whether or not the file exists.
    resolved = path.path;
    if (system::KindOf(resolved) == system::FileKind::Missing) {
        Warn(Kind::MissingFile, line, what + " " + Quoted(value) + " does not exist" + Lookup(value));
        return false;
    }
    // Only an existing file gets the case warning; a missing one stops above with a single
    // warning.
    if (path.caseIgnored)
        Warn(Kind::CaseIgnored, line,
             what + " " + Quoted(value) + " is found only by ignoring letter case (it is " +
                 Quoted(Relative(resolved)) + "): fine on Windows, slow and fragile elsewhere");
    return true;
}

// Pictures that load but lie partly outside their boxes or show a fringe, and
// picture paths found only by ignoring letter case. Pictures that fail are errors
// of the set-up run.
void Checker::CheckPictures() {
    // Not reported when names are garbled.
    if (!namesGarbled_ && !outline_.Find("img"))
        Warn(Kind::NoPictures, 0,
             "there is no [img] section: the window shows no pictures, only its plain colour, with no close or run "
             "button to see (the close box still closes it)");
    std::set<std::string> failed;
    // Keyed by key alone: a failed key of any section skips the picture with the same key.
    for (const SetupFailure& failure : setup_.failures) failed.insert(failure.row.key);
    for (const SkinRow& row : TForm1::SkinRows) {
        const std::string value = ValueOf("img", row.key);
        // An empty or extension-less value names no picture file and is passed over.
        if (failed.contains(row.key) || picture::PictureExtension(value).empty()) continue;
        const int line = outline_.LineOf("img", row.key);
        std::string resolved;
        // Its warning is all that is taken from it; the box checks follow either way.
        CheckExists(line, "picture", value, resolved);
        const TImage& box = (*setup_.form).*row.box;
        const platform::Size size = box.Picture.Size();
        // Every record is played whatever the canvas shows, so the box's size is enough.
        if (const auto* metafile = dynamic_cast<const metafile::MetafileGraphic*>(box.Picture.GetGraphic().get())) {
            // At least 1 x 1, so a box of zero size still gives a raster to play on.
            platform::Raster raster(std::max(1, box.Width()), std::max(1, box.Height()));
            platform::headless::RasterCanvas canvas(raster);
            // A fault's record counts from zero and the message from one: a stop at the first
            // record says "record 1 of N".
            if (const auto fault = metafile->play(canvas, 0, 0))
                Warn(Kind::MetafileStops, line,
                     "picture " + Quoted(value) + ": the drawing stops at record " + std::to_string(fault->record + 1) +
                         " of " + std::to_string(metafile->records().records.size()) + " (" + fault->reason +
                         "); what follows it is not drawn");
        }
        CheckFringe(line, value, box);
        // Either dimension over its box is enough; a picture no larger than its box gives nothing.
        if (size.width > box.Width() || size.height > box.Height())
            Warn(Kind::PictureCut, line,
                 "picture " + Quoted(value) + " is " + std::to_string(size.width) + " x " +
                     std::to_string(size.height) + " pixels, larger than its box of " + std::to_string(box.Width()) +
                     " x " + std::to_string(box.Height()) + ": the edges are cut off");
    }
}

// A bitmap drawn without its see-through colour, smoothed against that colour at
// its edges: the smoothed pixels are drawn.
void Checker::CheckFringe(int line, const std::string& value, const TImage& box) {
    const auto* bitmap = dynamic_cast<const picture::BitmapGraphic*>(box.Picture.GetGraphic().get());
    // Only bitmaps in see-through boxes are checked; other graphics and opaque boxes are skipped.
    if (!bitmap || !box.Transparent) return;
    const platform::Rgba key = bitmap->seeThroughColor();
    const Fringe fringe = FindFringe(bitmap->pixels(), key);
    // A clean edge gives no warning; the count picks "pixel" or "pixels".
    if (fringe.pixels == 0) return;
    Warn(Kind::Fringe, line,
         "picture " + Quoted(value) + ": " + std::to_string(fringe.pixels) +
             (fringe.pixels == 1 ? " pixel" : " pixels") + " beside the see-through colour (" + std::to_string(key.r) +
             ", " + std::to_string(key.g) + ", " + std::to_string(key.b) +
             ") come close to it without being it (the first at " + std::to_string(fringe.first.x) + ", " +
             std::to_string(fringe.first.y) +
             " from the top left): they are drawn and show as a fringe of that colour; draw the edges without "
             "smoothing (antialiasing)");
}

// The title's box with the set-up's font, as the in-memory platform measures text
// (about the width of the real font).
void Checker::CheckTitle() {
    const TForm1& form = *setup_.form;
    const platform::Rect title = form.Label1.BoundsRect();
    // An empty caption draws nothing, so neither its box nor its ampersands are checked.
    if (form.Label1.Caption().empty()) return;
    // Only the width and height of Image1's box are used; the title's position is compared against
    // 0 on the other sides.
    const platform::Rect client = form.Image1.BoundsRect();
    CheckTitleAmpersands(form.Label1.Caption());
    // Every title box warning points at the "left" key of [cd title].
    const int line = outline_.LineOf("cd title", "left");
    // Outside on any side: left 300 and width 120 in a window 400 wide reaches 420 and is
    // reported.
    if (title.left < 0 || title.top < 0 || title.left + title.width > client.width ||
        title.top + title.height > client.height) {
        Warn(Kind::TitleOutside, line,
             "the title (about " + std::to_string(title.width) + " x " + std::to_string(title.height) + " pixels at " +
                 std::to_string(title.left) + ", " + std::to_string(title.top) + ") reaches outside the window of " +
                 std::to_string(client.width) + " x " + std::to_string(client.height) + " and is cut off");
    }
    auto overlaps = [&](const TImage& image) {
        const platform::Rect b = image.BoundsRect();
        // Strict comparisons: boxes that only touch at an edge do not overlap, and a hidden image
        // never does.
        return image.Visible() && title.left < b.left + b.width && b.left < title.left + title.width &&
               title.top < b.top + b.height && b.top < title.top + title.height;
    };
    if (overlaps(form.Image4) || overlaps(form.Image5))
        Warn(Kind::TitleOverButton, line,
             "the title lies over the close or minimise button and takes its clicks (they move the window instead)");
    if (overlaps(form.Image9)) Warn(Kind::TitleUnderRun, line, "the run button covers part of the title");
}

// "&" marks the next character as underlined and is not shown; "&&" shows one.
void Checker::CheckTitleAmpersands(const std::string& caption) {
    bool lone = false;
    // Stops at the first lone "&": "A && B" passes in pairs and gives no warning, "Tom & Jerry"
    // gives one.
    for (std::size_t i = 0; i < caption.size() && !lone; ++i)
        if (caption[i] == '&') {
            // A pair is passed over whole, so "&&&" is a pair followed by a lone one.
            if (i + 1 < caption.size() && caption[i + 1] == '&') ++i;
            else lone = true;
        }
    if (!lone) return;
    // ParseAmpersands gives the text as shown and the underlined position, npos when nothing is
    // underlined.
    const LabelText shown = ParseAmpersands(caption);
    Warn(Kind::TitleAmpersand, outline_.LineOf("cd title", "text"),
         "the title shows as " + Quoted(shown.text) + ": a lone \"&\" is not shown" +
             (shown.underlined == std::string::npos ? "" : " and underlines the character after it") +
             "; write \"&&\" for an ampersand");
}

void Checker::CheckStartPage() {
    const std::string value = ValueOf("start", "start");
    const int line = outline_.LineOf("start", "start");
    std::string resolved;
    // A missing start page is only a warning; a given one must exist.
    if (value.empty()) Warn(Kind::NoStartPage, line, "no start page: the page view opens on the disc folder itself");
    else CheckExists(line, "start page", value, resolved);
}

// Each entry's page and file, looked up by the entry's position as the actions do,
// and the keys of "links" and "files" that no position reaches.
void Checker::CheckEntries() {
    const std::vector<std::string>& captions = setup_.form->ListBox1.Items();
    // Entries are keyed by position: "0" up to count - 1.
    const int count = static_cast<int>(captions.size());
    // Values come from the profile reader, as the actions read them; the outline gives only their
    // lines.
    const TIniFile MenuIni(menuPath_);
    for (int index = 0; index < count; ++index) {
        const std::string key = std::to_string(index);
        const std::string what = "entry " + key + " " + Quoted(captions[static_cast<std::size_t>(index)]);
        const std::string page = MenuIni.ReadString("links", key, "");
        const int pageLine = outline_.LineOf("links", key);
        std::string resolved;
        if (page.empty())
            Warn(Kind::EntryWithoutPage, pageLine, what + " has no page: [links] " + key + " is empty or missing");
        else CheckExists(pageLine, what + ": page", page, resolved);

        // Presence is tested apart from the value, so "3=" (run nothing) differs from a missing
        // key 3.
        const bool fileKeyPresent = outline_.FindKey("files", key) != nullptr;
        const std::string file = MenuIni.ReadString("files", key, "");
        const int fileLine = outline_.LineOf("files", key);
        if (!fileKeyPresent)
            Warn(Kind::EntryWithoutFile, fileLine,
                 what + " has no file to run: [files] has no key " + key + " (write \"" + key +
                     "=\" when it is meant to run nothing)");
        else if (!file.empty() && CheckExists(fileLine, what + ": file", file, resolved))
            CheckRunnable(fileLine, what + ": file " + Quoted(file), resolved);
    }

    for (const char* name : {"links", "files"}) {
        const OutlineSection* section = outline_.Find(name);
        if (!section) continue;
        for (const OutlineKey& key : section->keys) {
            if (key.name == "-1") continue;  // read while no entry is selected
            bool reached = false;
            // Compared exactly as text: "01" or " 1" is reached by no entry.
            for (int index = 0; index < count && !reached; ++index) reached = key.name == std::to_string(index);
            if (!reached)
                Warn(Kind::UnreachedKey, key.line,
                     "no menu entry reaches key " + Quoted(key.name) + " of [" + section->name +
                         "]: entries are keyed by position, 0 to " + std::to_string(count - 1));
        }
    }
}

// What an entry file is: a program of one system or the other, or a document that the
// desktop's default application opens (which starts anywhere).
void Checker::CheckRunnable(int line, const std::string& what, const std::string& path) {
    if (system::KindOf(path) != system::FileKind::Regular) return;
    // Zero-filled, so a file shorter than 4 bytes fails the header tests instead of reading stale
    // bytes.
    char head[4] = {};
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    const std::string extension = Lower(picture::PictureExtension(path));
    const bool executable = system::HasExecuteBit(path);
    // A "#!" start or an .sh name makes a script, whatever else the file holds.
    const bool script = (head[0] == '#' && head[1] == '!') || extension == "sh";
    const bool linuxProgram = std::memcmp(head,
                                          "\x7F"
                                          "ELF",
                                          4) == 0;
    // Header or extension: a file named .exe counts without an "MZ" header.
    const bool windowsProgram = (head[0] == 'M' && head[1] == 'Z') || extension == "exe" || extension == "com" ||
                                extension == "bat" || extension == "cmd";
    // Not exclusive: an ELF file named .exe is warned about for both systems.
    if (windowsProgram) Warn(Kind::WindowsOnly, line, what + " is a Windows program: it will not start on Linux");
    if (script || linuxProgram) {
        Warn(Kind::LinuxOnly, line,
             what + (script ? " is a shell script" : " is a Linux program") + ": it will not start on Windows");
        // Where files carry no execute bit, the checker cannot know what a burnt disc keeps.
        if (system::FilesHaveExecuteBits() && !executable)
            Warn(Kind::NoExecuteBit, line,
                 what + " has no execute bit: on Linux it opens in the default application instead of starting");
    }
}

}  // namespace

CheckResult CheckDisc(const std::string& folder) {
    // Written the way composed paths are, so that paths found on it begin with it.
    std::string path = ResolvePath(folder.empty() ? "." : folder);
    // A separator is added only when missing, so "disc" and "disc/" give the same folder_.
    if (system::PathSeparators().find(path.back()) == std::string_view::npos) path += '/';
    return Checker(path).Run();
}

}  // namespace tovrin::check
