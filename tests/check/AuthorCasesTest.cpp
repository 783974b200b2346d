// What disc authors meet that shows no error box, or shows one for a reason the box
// does not tell: for each case the program's own start on the in-memory platform
// shows the effect, and the checker names it on its line.
#include <gtest/gtest.h>

#include <functional>

#include "check/DiscFixtures.h"
#include "platform/headless/RasterCanvas.h"
#include "toolkit/LabelText.h"

namespace tovrin {
namespace {

using check::CheckResult;
using check::Severity;
using platform::Rgba;
using test::CleanDisc;
using test::Describe;
using test::kCleanMenu;
using test::ProgramStart;
using test::Replace;

// The see-through colour: the smoothed logo's outer area shows the window colour through it.
constexpr Rgba kMagenta{255, 0, 255};
constexpr Rgba kWindowColour{236, 233, 216};  // clBtnFace: where no picture lies

// The menu file's text in UTF-16 without a byte-order mark: each character a pair.
std::string Utf16WithoutMark(const std::string& ascii, bool bigEndian) {
    // Each ASCII byte becomes two bytes with a zero on the side the byte order sets: "a" gives
    // "a\0" in little-endian and "\0a" in big-endian.
    std::string out;
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

// A 90 x 90 logo: magenta around a white square (31..60), which a one-pixel ring
// (30..61) blends half into the magenta, as smoothing draws an edge.
std::string SmoothedLogo() {
    // The ring holds 32 x 32 - 30 x 30 = 124 pixels, the count in the checker's line, and its
    // first pixel from the top left is (30, 30).
    return test::Bitmap(90, 90, [](int x, int y) {
        auto in = [&](int from, int to) { return x >= from && x <= to && y >= from && y <= to; };
        if (in(31, 60)) return Rgba{255, 255, 255};
        if (in(30, 61)) return Rgba{255, 127, 255};
        return kMagenta;
    });
}

// errors is the number of errors the checker must count for the case, 0 unless given.
struct Case {
    const char* name;
    std::function<void(CleanDisc&)> make;
    // What the program does on that disc; empty when it does as it should.
    std::function<std::string(ProgramStart&)> program;
    const char* expected;  // the checker's line
    int errors = 0;
};

// Returns empty when the condition holds; the test requires an empty string, so any text is the
// failure message.
std::string Expect(bool condition, const std::string& otherwise) { return condition ? "" : otherwise; }

const Case kCases[] = {
    {"menu file in UTF-16 without a mark", [](CleanDisc& disc) { disc.menu(Utf16WithoutMark(kCleanMenu, false)); },
     [](ProgramStart& start) {
         // Read as UTF-8, the wide file gives no keys, so the integer read fails on an empty
         // value. The result is one box, no picture, and the checker's 7 errors.
         return Expect(start.headless.boxes.size() == 1 &&
                           start.headless.boxes[0].text == "'' is not a valid integer value." &&
                           start.form->Image2.Picture.Empty(),
                       "the program should find no picture and stop at the title's colour");
     },
     "Vq_Auto.ini: warning: the file looks like UTF-16 (little-endian) without a byte-order mark: the program reads "
     "it as UTF-8, zero bytes and all, and finds none of its sections and keys",
     7},
    {"menu file in big-endian UTF-16 without a mark",
     [](CleanDisc& disc) { disc.menu(Utf16WithoutMark(kCleanMenu, true)); },
     [](ProgramStart& start) { return Expect(start.headless.boxes.size() == 1, "the program should show one box"); },
     "Vq_Auto.ini: warning: the file looks like UTF-16 (big-endian) without a byte-order mark", 7},
    {"UTF-8 spoilt by one byte of a code page",
     [](CleanDisc& disc) {
         // The title gets valid UTF-8 while a comment line gets a single byte that is not UTF-8,
         // and that one byte makes the whole file read in the code page.
         disc.menu(Replace(Replace(kCleanMenu, "text=Garden", "text=Gr\xC3\xBCn"), "[menu]\n", "[menu]\n; caf\xE9\n"));
     },
     [](ProgramStart& start) {
         // C3 BC read in code page 1252: two letters.
         return Expect(start.form->Label1.Caption() == "Gr\xC3\x83\xC2\xBCn",
                       "the title should read \"GrÃ¼n\", not \"" + start.form->Label1.Caption() + "\"");
     },
     "Vq_Auto.ini:19: warning: the file is UTF-8 but for a byte on this line that is not, so the program reads the "
     "whole file in the code page of the user's language"},
    {"a lone & in the title",
     [](CleanDisc& disc) { disc.menu(Replace(kCleanMenu, "text=Garden", "text=Tom & Jerry")); },
     [](ProgramStart& start) {
         // A 1 x 1 raster is enough: the canvas is only needed to lay out the label.
         platform::Raster raster(1, 1);
         platform::headless::RasterCanvas canvas(raster);
         // The lone "&" drops out and the blank after it is underlined, which leaves two blanks in
         // the shown name.
         const auto shown = start.form->Label1.Accessible();
         const LabelLayout layout = LayOutLabel(start.form->Label1.Caption(), start.form->Label1.Font.Spec(), canvas);
         return Expect(shown && shown->name == "Tom  Jerry" && layout.hasUnderline,
                       "the title should show \"Tom  Jerry\" with its second blank underlined");
     },
     "Vq_Auto.ini:7: warning: the title shows as \"Tom  Jerry\": a lone \"&\" is not shown and underlines the "
     "character after it; write \"&&\" for an ampersand"},
    {"a lone & at the end of the title",
     [](CleanDisc& disc) { disc.menu(Replace(kCleanMenu, "text=Garden", "text=Tools &&&")); }, nullptr,
     "Vq_Auto.ini:7: warning: the title shows as \"Tools &\": a lone \"&\" is not shown; write \"&&\""},
    {"no [img] section",
     [](CleanDisc& disc) {
         // Removes the whole [img] block with its four keys.
         disc.menu(Replace(kCleanMenu, "[img]\nback=skin\\back\nlogo=skin\\logo\nmin=\nopen=\n", ""));
     },
     [](ProgramStart& start) {
         TForm1& form = *start.form;
         bool bare = start.headless.boxes.empty() && !form.Image5.Visible() && !form.Image9.Visible();
         // Each skin row names its image through a member pointer, so every skin picture is
         // checked to be empty.
         for (const SkinRow& row : TForm1::SkinRows) bare = bare && (form.*row.box).Picture.Empty();
         const platform::Raster shot = start.headless.window->snapshot();
         return Expect(bare && shot.at(45, 45) == kWindowColour && shot.at(600, 440) == kWindowColour,
                       "the window should be bare: no box, no picture, the window colour");
     },
     "Vq_Auto.ini: warning: there is no [img] section: the window shows no pictures, only its plain colour"},
    {"smoothed edges around the see-through colour",
     [](CleanDisc& disc) {
         disc.folder.write("skin/logo.bmp", SmoothedLogo());
         disc.menu(Replace(kCleanMenu, "logo=skin\\logo", "logo=skin\\logo.bmp"));
     },
     [](ProgramStart& start) {
         // (45, 30) lies on the ring, so it is drawn pink; (10, 10) is magenta and shows the
         // window colour; (45, 45) is inside the white square.
         const platform::Raster shot = start.headless.window->snapshot();
         return Expect(shot.at(45, 30) == (Rgba{255, 127, 255}) && shot.at(10, 10) == kWindowColour &&
                           shot.at(45, 45) == (Rgba{255, 255, 255}),
                       "the ring should be drawn in pink around the white, the magenta left out");
     },
     "Vq_Auto.ini:3: warning: picture \"skin\\logo.bmp\": 124 pixels beside the see-through colour (255, 0, 255) "
     "come close to it without being it (the first at 30, 30 from the top left): they are drawn and show as a "
     "fringe of that colour; draw the edges without smoothing (antialiasing)"},
    {"autorun.inf's open= names no program on the disc",
     [](CleanDisc& disc) { disc.folder.write("autorun.inf", "[autorun]\r\nopen=setup.exe\r\nlabel=Garden\r\n"); },
     nullptr,
     "autorun.inf:2: warning: open= names \"setup.exe\", which is not on the disc: Windows starts nothing when the "
     "disc goes in"},
    {"autorun.inf's open= names the Linux program",
     [](CleanDisc& disc) { disc.folder.write("autorun.inf", "[autorun]\nopen=tovrin /x\n"); }, nullptr,
     "autorun.inf:2: warning: open= names \"tovrin\", which is not a Windows program: Windows cannot start it"},
    {"autorun.inf without open=", [](CleanDisc& disc) { disc.folder.write("AUTORUN.INF", "[autorun]\nlabel=x\n"); },
     nullptr, "AUTORUN.INF:1: warning: [autorun] names no program to start (open=)"},
    {"no program for Windows", [](CleanDisc& disc) { std::filesystem::remove(disc.folder.path() / "tovrin.exe"); },
     nullptr, "tovrin.exe: warning: the disc has no program for Windows: copy tovrin.exe into the disc folder"},
    {"no program for Linux", [](CleanDisc& disc) { std::filesystem::remove(disc.folder.path() / "tovrin"); }, nullptr,
     "tovrin: warning: the disc has no program for Linux: copy tovrin into the disc folder"},
    {"a Linux program without its execute bit",
     [](CleanDisc& disc) {
         // Read and write for the owner, read for everyone else: no execute bit.
         std::filesystem::permissions((disc.folder.path() / "tovrin"), std::filesystem::perms{0644});
     },
     nullptr, "tovrin: warning: the Linux program has no execute bit and does not start"},
    {"a Linux program for another processor",
     [](CleanDisc& disc) { disc.folder.write("tovrin", test::ElfProgram({.machine = 183})); }, nullptr,
     "tovrin: warning: the Linux program is for 64-bit ARM: it does not start on the x86-64 PCs the disc is for; "
     "put the portable build in its place"},
    {"a Linux program built on a newer system",
     [](CleanDisc& disc) {
         // The highest version needed, GLIBC_2.34, is the one the checker's line reports.
         disc.folder.write("tovrin", test::ElfProgram({.needs = {{"libc.so.6", {"GLIBC_2.2.5", "GLIBC_2.34"}},
                                                                 {"libm.so.6", {"GLIBC_2.29"}}}}));
     },
     nullptr,
     "tovrin: warning: the Linux program needs glibc 2.34 (GLIBC_2.34) and does not start on older systems such as "
     "Debian 11 or Ubuntu 20.04, which have glibc 2.31; put the portable build in its place"},
};

// Cases about execute bits are skipped where files have none. The program is started only for
// cases that give a check. The report must contain the expected line and the exact error count.
TEST(AuthorCasesTest, TheProgramDoesWhatTheCheckerSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Where files carry no execute bit (Windows), the checker cannot tell a missing one.
        if (!system::FilesHaveExecuteBits() &&
            std::string_view(c.expected).find("execute bit") != std::string_view::npos)
            continue;
        CleanDisc disc;
        c.make(disc);
        if (c.program) {
            ProgramStart start(disc.folder.folder());
            const std::string wrong = c.program(start);
            EXPECT_EQ(wrong, "");
        }
        const CheckResult result = disc.check();
        const std::string report = Describe(result);
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
        EXPECT_EQ(result.Count(Severity::Error), c.errors) << report;
    }
}

// Names read from a file in the wrong encoding are noise: only the encoding and
// what the program would show are told.
TEST(AuthorCasesTest, WideTextWithoutMarkIsToldOnceNotAsMissingSections) {
    // The report names neither unread sections nor the missing [img] section, and carries no zero
    // byte from the wide text.
    CleanDisc disc;
    disc.menu(Utf16WithoutMark(kCleanMenu, false));
    const std::string report = Describe(disc.check());
    EXPECT_EQ(report.find("never read"), std::string::npos) << report;
    EXPECT_EQ(report.find("[img] section"), std::string::npos) << report;
    EXPECT_EQ(report.find('\0'), std::string::npos) << report;
}

// 21 entries without page or file: one line for each kind, with the count, and every
// occurrence kept in the JSON report.
TEST(AuthorCasesTest, RepeatedWarningsOfOneKindAreGroupedWithACount) {
    // Entry 0 loses both its page and its file, and its line is replaced by 21 entries. That gives
    // two kinds with 21 warnings each, so 42 warnings but only 2 findings.
    std::string menu = Replace(kCleanMenu, "0=pages\\one.htm\n", "");
    menu = Replace(menu, "0=one.txt\n", "");
    std::string entries;
    for (int i = 0; i < 21; ++i) entries += "e" + std::to_string(i) + "=Entry " + std::to_string(i) + "\n";
    menu = Replace(menu, "a=One\n", entries);
    CleanDisc disc;
    disc.menu(menu);
    const CheckResult result = disc.check();
    const std::string report = Describe(result);
    EXPECT_NE(report.find("Vq_Auto.ini:40: warning: entry 0 \"Entry 0\" has no page: [links] 0 is empty or missing "
                          "(and 20 more like it)\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Vq_Auto.ini:41: warning: entry 0 \"Entry 0\" has no file to run: [files] has no key 0 "
                          "(write \"0=\" when it is meant to run nothing) (and 20 more like it)\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("0 errors, 42 warnings"), std::string::npos) << report;
    EXPECT_EQ(result.findings.size(), 2u) << report;

    // The JSON keeps the count of 21 and lists every occurrence with its own line.
    std::ostringstream json;
    check::WriteJson(json, "disc", result, result.ExitStatus());
    EXPECT_NE(json.str().find("\"kind\": \"entry-without-page\", \"text\": \"entry 0 \\\"Entry 0\\\" has no page: "
                              "[links] 0 is empty or missing (and 20 more like it)\", \"count\": 21, \"occurrences\": "
                              "[{\"line\": 40, \"text\": \"entry 0 \\\"Entry 0\\\" has no page: [links] 0 is empty or "
                              "missing\"}, {\"line\": 40, "),
              std::string::npos)
        << json.str();
}

// Warnings of a kind that come on different lines name those lines; two stand alone.
TEST(AuthorCasesTest, GroupsNameTheirLinesAndPairsStayApart) {
    CleanDisc disc;
    disc.menu(std::string(kCleanMenu) + "[extra]\nk1=1\n[more]\n[another]\n");
    EXPECT_NE(Describe(disc.check())
                  .find("Vq_Auto.ini:24: warning: section [extra] is never read (and 2 more like "
                        "it, on lines 26-27)\n"),
              std::string::npos)
        << Describe(disc.check());
    // Calling menu again replaces the disc's menu file before the second check.
    disc.menu(std::string(kCleanMenu) + "[extra]\n[more]\n");
    EXPECT_EQ(disc.check().findings.size(), 2u) << Describe(disc.check());
}

// Every error says why in its reason, also when the text has no reader's reason.
TEST(AuthorCasesTest, EveryErrorCarriesItsReason) {
    struct Reason {
        const char* from;
        const char* to;
        const char* reason;
    } reasons[] = {
        {"color=clWhite\n", "", "there is no \"color\" key in [cd title]"},
        {"[menu font]\nback=clWhite\ncolor=clBlack\nsize=9\n", "", "there is no [menu font] section"},
        {"color=clWhite", "color=#FFFFFF", "neither a colour name nor a whole number: #RRGGBB is the HTML form"},
        {"top=20", "top=20px", "not a whole number"},
        {"logo=skin\\logo", "logo=skin\\gone.bmp", "the file does not exist"},
        {"logo=skin\\logo", "logo=skin\\logo.gif", "only .bmp, .ico, .wmf and .emf pictures are read"},
    };
    // Each replacement must make the first finding an error whose text ends with its reason in
    // parentheses.
    for (const Reason& r : reasons) {
        SCOPED_TRACE(r.to);
        CleanDisc disc;
        disc.menu(Replace(kCleanMenu, r.from, r.to));
        const CheckResult result = disc.check();
        ASSERT_FALSE(result.findings.empty());
        EXPECT_EQ(result.findings[0].severity, Severity::Error) << Describe(result);
        EXPECT_EQ(result.findings[0].reason, r.reason);
        EXPECT_TRUE(result.findings[0].text.ends_with(" (" + std::string(r.reason) + ")")) << result.findings[0].text;
    }
}

// A check that cannot be made still writes the full shape: exit status 2, no findings, zero counts
// and null for the start result.
TEST(AuthorCasesTest, JsonForACheckThatCannotBeMade) {
    std::ostringstream out;
    check::WriteJsonFailure(out, "gone", "cannot read the folder \"gone\": No such file or directory");
    EXPECT_EQ(out.str(),
              "{\n  \"folder\": \"gone\",\n  \"exit_status\": 2,\n  \"error\": \"cannot read the folder \\\"gone\\\": "
              "No such file or directory\",\n  \"findings\": [],\n  \"errors\": 0,\n  \"warnings\": 0,\n  "
              "\"starts_without_error_box\": null\n}\n");
}

}  // namespace
}  // namespace tovrin
