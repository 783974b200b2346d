// The disc checker on small purpose-made discs: the set-up's errors with the error
// box's own text, every other kind of finding on its line, and the sample disc clean.
#include <gtest/gtest.h>

#include "check/DiscFixtures.h"
#include "config/metafile/MetafileConstants.h"
#include "support/MetafileWriter.h"

namespace tovrin {
namespace {

using check::CheckDisc;
using check::CheckResult;
using check::Finding;
using check::Severity;
using test::BlackBitmap;
using test::CleanDisc;
using test::Describe;
using test::kCleanMenu;
using test::Replace;

// What the program itself shows at start: the boxes of the application object.
std::vector<platform::headless::HeadlessPlatform::Box> ProgramBoxes(const std::string& folder) {
    // The temporary ProgramStart runs the program's whole start on the in-memory platform, and
    // only the boxes it collected outlive it.
    return test::ProgramStart(folder).headless.boxes;
}

// One table for both: the box the program shows at start and the checker's error,
// which must carry the same text byte for byte, its section, key and line.
TEST(DiscCheckTest, SetUpErrorsCarryTheErrorBoxTextOnTheirLine) {
    struct Case {
        const char* from;
        const char* to;
        int line;
        const char* key;
    } cases[] = {
        {"color=clWhite\n", "", 6, "color"},  // absent: the section's line
        {"color=clWhite", "color=#FF0000", 8, "color"},
        {"size=10", "size=10.5", 9, "size"},
        {"top=20", "top=20px", 10, "top"},
        {"left=110", "left=", 11, "left"},
        {"back=clWhite", "back=white", 13, "back"},
        {"color=clBlack", "color=clBlak", 14, "color"},
        {"size=9", "size=$1FFFFFFFF", 15, "size"},
        {"logo=skin\\logo", "logo=skin\\logo.JPG", 3, "logo"},
        {"logo=skin\\logo", "logo=skin\\missing.bmp", 3, "logo"},
        {"logo=skin\\logo", "logo=skin\\short.bmp", 3, "logo"},
        {"logo=skin\\logo", "logo=skin\\bad.bmp", 3, "logo"},
        {"logo=skin\\logo", "logo=skin\\cursor.ico", 3, "logo"},
        {"logo=skin\\logo", "logo=skin\\bad.wmf", 3, "logo"},
        {"min=", "min=skin\\bad.emf", 4, "min"},
    };
    // Every case starts from a fresh CleanDisc, so a spoiled value never carries over into the
    // next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        CleanDisc disc;
        // Every broken picture is written in every case, so each case's one error comes from the
        // value it changes. missing.bmp is left unwritten: a 4-byte bitmap, one with the wrong
        // signature, an icon file whose type field is 2, and metafiles of 40 bytes with no valid
        // header.
        disc.folder.write("skin/short.bmp", "BM12");
        disc.folder.write("skin/bad.bmp", "XM" + std::string(60, '\0'));
        disc.folder.write("skin/cursor.ico", std::string("\0\0\2\0\1\0", 6));
        disc.folder.write("skin/bad.wmf", std::string(40, 'x'));
        disc.folder.write("skin/bad.emf", std::string(40, 'x'));
        disc.menu(Replace(kCleanMenu, c.from, c.to));

        // The program stops at its first set-up error, so exactly one box is shown, and it must be
        // an error box.
        const auto boxes = ProgramBoxes(disc.folder.folder());
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(boxes[0].kind, platform::headless::HeadlessPlatform::Box::Kind::Error);

        // The rest of the disc is clean, so the checker must find this one error and nothing else
        // of error severity.
        const CheckResult result = disc.check();
        ASSERT_EQ(result.Count(Severity::Error), 1) << Describe(result);
        // Dereferencing the find_if result is sound only because the count of one was asserted
        // just above.
        const Finding& error = *std::find_if(result.findings.begin(), result.findings.end(),
                                             [](const Finding& f) { return f.severity == Severity::Error; });
        // boxText holds only the box's words. The finding's full text adds the section, the key
        // and a reason, as the report lines in ThreeIndependentErrorsAreAllReported show.
        EXPECT_EQ(error.boxText, boxes[0].text);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.key, c.key);
        EXPECT_EQ(error.file, "Vq_Auto.ini");
        // Any error makes the exit status 1, the same status seen in JsonHoldsTheSameFindings.
        EXPECT_EQ(result.ExitStatus(), 1);
    }
}

// Without the menu file the program shows a single box. The checker's one finding has that box's
// words as its whole text, and it has no line, so the report writes "Vq_Auto.ini:" with no number.
TEST(DiscCheckTest, MissingMenuFileIsTheNoticeBoxText) {
    CleanDisc disc;
    // CleanDisc always writes Vq_Auto.ini in its constructor, so it has to be removed after the
    // fact.
    std::filesystem::remove(disc.folder.path() / "Vq_Auto.ini");
    const auto boxes = ProgramBoxes(disc.folder.folder());
    ASSERT_EQ(boxes.size(), 1u);
    const CheckResult result = disc.check();
    // With no menu file there is nothing else to check, so not even a warning joins the error.
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].text, boxes[0].text);
    EXPECT_EQ(result.findings[0].severity, Severity::Error);
    // The summary writes "error" for a count of one, and always writes the warning count.
    EXPECT_EQ(Describe(result),
              "Vq_Auto.ini: error: Configuration file do`s not present\n"
              "1 error, 0 warnings: the disc would show an error box when it starts\n");
}

// The program stops at the first; the checker goes on and finds each one, sorted by line.
TEST(DiscCheckTest, ThreeIndependentErrorsAreAllReported) {
    // The three changes fall in three sections and do not depend on one another. The order of the
    // replacements is not the order of the report, which comes out sorted by line: 3, 8, 15.
    CleanDisc disc;
    std::string menu = Replace(kCleanMenu, "size=9", "size=nine");
    menu = Replace(menu, "logo=skin\\logo", "logo=skin\\logo.png");
    menu = Replace(menu, "color=clWhite", "color=");
    disc.menu(menu);
    const CheckResult result = disc.check();
    // Each line reads file:line: severity: [section] key: box text (reason). The reason tells
    // apart an empty value from one that is not a whole number.
    EXPECT_EQ(Describe(result),
              "Vq_Auto.ini:3: error: [img] logo: Unknown picture file extension (.png) (only .bmp, .ico, .wmf and "
              ".emf pictures are read)\n"
              "Vq_Auto.ini:8: error: [cd title] color: '' is not a valid integer value. (the value is empty)\n"
              "Vq_Auto.ini:15: error: [menu font] size: 'nine' is not a valid integer value. (not a whole number)\n"
              "3 errors, 0 warnings: the disc would show an error box when it starts\n");
    EXPECT_EQ(result.ExitStatus(), 1);
}

// A rejected picture names the reader's check; a metafile that loads but whose
// drawing stops at a broken record is a warning.
TEST(DiscCheckTest, PicturesSayWhyTheyFailOrStopDrawing) {
    // The first 100 bytes of a 20 x 20 bitmap fall far short of its 1200 bytes of pixels (20 rows
    // of 60). The reader therefore rejects the file.
    CleanDisc disc;
    disc.folder.write("skin/cut.bmp", BlackBitmap(20, 20).substr(0, 100));
    test::WmfWriter broken;
    // The polygon's first word, 500, is its point count, yet only one point's two words follow.
    // The metafile still loads, but its drawing breaks at this first record.
    broken.add(test::meta::Polygon, {500, 1, 2});
    const test::Bytes wmf = broken.bytes();
    disc.folder.write("skin/broken.wmf", std::string(wmf.begin(), wmf.end()));
    disc.menu(Replace(Replace(kCleanMenu, "logo=skin\\logo", "logo=skin\\cut.bmp"), "min=", "min=skin\\broken.wmf"));
    const std::string report = Describe(disc.check());
    // The report is searched rather than compared whole, since the disc may raise other findings
    // too. The bitmap is an error, and the metafile only a warning.
    EXPECT_NE(report.find("Vq_Auto.ini:3: error: [img] logo: Bitmap image is not valid. (pixel data past the end of "
                          "the file)\n"),
              std::string::npos)
        << report;
    // Only the start of the warning is fixed; the words after "record 1 of " are not checked.
    EXPECT_NE(report.find("Vq_Auto.ini:4: warning: picture \"skin\\broken.wmf\": the drawing stops at record 1 of "),
              std::string::npos)
        << report;
}

// Problems that show no box at start: one of each kind, on its line.
TEST(DiscCheckTest, WarningsNameTheirLine) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;  // the report's line
    } cases[] = {
        {"[menu font]", "[cd tittle]\n[menu font]",
         "Vq_Auto.ini:12: warning: section [cd tittle] is never read (did you mean [cd title]?)"},
        {"size=10\n", "size=10\ncolour=clRed\n",
         "Vq_Auto.ini:10: warning: key \"colour\" in [cd title] is never read (did you mean \"color\"?)"},
        {"[files]\n", "[files]\n0=x.txt\n",
         "Vq_Auto.ini:24: warning: key \"0\" of [files] is already on line 23; "
         "the program reads only that value"},
        {"a=One\n", "a=One\n[img]\n",
         "Vq_Auto.ini:20: warning: section [img] is never read: only the first [img], "
         "on line 1, is"},
        {"start=pages\\start.htm", "start=pages\\gone.htm",
         "Vq_Auto.ini:17: warning: start page \"pages\\gone.htm\" does not exist"},
        {"start=pages\\start.htm", "start=http://example.org/",
         "Vq_Auto.ini:17: warning: start page \"http://example.org/\" does not exist; a value names a file on the "
         "disc, never a web address"},
        {"start=pages\\start.htm", "start=",
         "Vq_Auto.ini:17: warning: no start page: the page view opens on the disc "
         "folder itself"},
        {"start=pages\\start.htm", "start=PAGES\\Start.HTM",
         "Vq_Auto.ini:17: warning: start page \"PAGES\\Start.HTM\" is found only by ignoring letter case (it is "
         "\"pages/start.htm\"): fine on Windows, slow and fragile elsewhere"},
        {"0=pages\\one.htm",
         "0=", "Vq_Auto.ini:21: warning: entry 0 \"One\" has no page: [links] 0 is empty or missing"},
        {"0=pages\\one.htm", "0=pages\\two.htm",
         "Vq_Auto.ini:21: warning: entry 0 \"One\": page \"pages\\two.htm\" does not exist"},
        {"0=one.txt\n", "",
         "Vq_Auto.ini:22: warning: entry 0 \"One\" has no file to run: [files] has no key 0 "
         "(write \"0=\" when it is meant to run nothing)"},
        {"0=one.txt", "0=two.txt", "Vq_Auto.ini:23: warning: entry 0 \"One\": file \"two.txt\" does not exist"},
        {"0=one.txt", "0=one.txt\n1=two.txt",
         "Vq_Auto.ini:24: warning: no menu entry reaches key \"1\" of [files]: entries are keyed by position, 0 to 0"},
        {"0=one.txt", "0=setup.exe",
         "Vq_Auto.ini:23: warning: entry 0 \"One\": file \"setup.exe\" is a Windows "
         "program: it will not start on Linux"},
        {"0=one.txt", "0=run.sh",
         "Vq_Auto.ini:23: warning: entry 0 \"One\": file \"run.sh\" is a shell script: it "
         "will not start on Windows"},
        {"0=one.txt", "0=plain",
         "Vq_Auto.ini:23: warning: entry 0 \"One\": file \"plain\" has no execute bit: on Linux it opens in the "
         "default application instead of starting"},
        {"left=110", "left=600",
         "Vq_Auto.ini:11: warning: the title (about 36 x 17 pixels at 600, 20) reaches outside the window of 629 x "
         "480 and is cut off"},
        {"top=20\nleft=110", "top=5\nleft=580",
         "Vq_Auto.ini:11: warning: the title lies over the close or minimise button and takes its clicks (they move "
         "the window instead)"},
        {"logo=skin\\logo", "logo=skin\\wide.bmp",
         "Vq_Auto.ini:3: warning: picture \"skin\\wide.bmp\" is 120 x 40 pixels, larger than its box of 90 x 90: the "
         "edges are cut off"},
        {"logo=skin\\logo", "logo=SKIN\\Wide.bmp",
         "Vq_Auto.ini:3: warning: picture \"SKIN\\Wide.bmp\" is found only by ignoring letter case"},
        {"text=Garden", "text=Gr\xFCn", "Vq_Auto.ini: warning: the file is not UTF-8, so it is read in the code page"},
    };
    // The report must contain each expected line as a substring, and no case may add an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Where files carry no execute bit (Windows), the checker cannot tell a missing one.
        if (!system::FilesHaveExecuteBits() &&
            std::string_view(c.expected).find("execute bit") != std::string_view::npos)
            continue;
        // The files named by the cases are written up front: an "MZ" program, a shell script made
        // executable with 0755, and the same script as "plain" left without the bit. There is also
        // a 120 x 40 bitmap, larger than the logo's 90 x 90 box.
        CleanDisc disc;
        disc.folder.write("setup.exe", "MZ");
        const std::string script = disc.folder.write("run.sh", "#!/bin/sh\necho hi\n");
        std::filesystem::permissions(script, std::filesystem::perms{0755});
        disc.folder.write("plain", "#!/bin/sh\necho hi\n");
        disc.folder.write("skin/wide.bmp", BlackBitmap(120, 40));
        disc.menu(Replace(kCleanMenu, c.from, c.to));

        const CheckResult result = disc.check();
        const std::string report = Describe(result);
        EXPECT_NE(report.find(std::string(c.expected)), std::string::npos) << report;
        // Warnings alone leave the error count at zero and the exit status at 0.
        EXPECT_EQ(result.Count(Severity::Error), 0) << report;
        EXPECT_EQ(result.ExitStatus(), 0);
    }
}

// Windows and old Mac line ends, and a file that is read twice (first as UTF-8, then
// in its code page when a byte breaks UTF-8), count their lines alike.
TEST(DiscCheckTest, LinesAreCountedInEveryLineEndAndEncoding) {
    // Only the line ends differ between the runs. Each run carries two bytes that break UTF-8, so
    // the file is read again in its code page, and both readings must agree on the line numbers.
    for (const char* lineEnd : {"\r\n", "\r"}) {
        std::string menu = Replace(Replace(kCleanMenu, "color=clBlack",
                                           "color=clBl\xE4"
                                           "ck"),
                                   "text=Garden", "text=G\xE4rten");
        std::string converted;
        // Every "\n" of the menu becomes the chosen line end; no other byte changes.
        for (char c : menu) converted += c == '\n' ? std::string(lineEnd) : std::string(1, c);
        CleanDisc disc;
        disc.menu(converted);
        const CheckResult result = disc.check();
        ASSERT_EQ(result.Count(Severity::Error), 1) << Describe(result);
        // The last finding is taken to be the error. Its box text carries the code-page byte
        // converted into UTF-8, the two bytes written here.
        EXPECT_EQ(result.findings.back().line, 14);
        EXPECT_EQ(result.findings.back().boxText,
                  "'clBl\xC3\xA4"
                  "ck' is not a valid integer value.");
    }
}

// The sample disc lacks only the programs, which an author copies in (and which its
// autorun.inf names).
TEST(DiscCheckTest, CleanDiscAndSampleDiscReportNothing) {
    // CleanDisc carries both programs, the pages and the file that the menu names, so the checker
    // has nothing to report.
    CleanDisc disc;
    EXPECT_EQ(Describe(disc.check()), "0 errors, 0 warnings: the disc starts without an error box\n");

    // The sample is copied into a temporary folder, so the programs added below never touch
    // examples/disc.
    test::TempFolder sample;
    std::filesystem::copy(TOVRIN_TEST_DATA "/../../examples/disc", sample.path(),
                          std::filesystem::copy_options::recursive);
    const std::string bare = Describe(CheckDisc(sample.folder()));
    EXPECT_NE(bare.find("tovrin: warning: the disc has no program for Linux: copy tovrin into the disc folder"),
              std::string::npos)
        << bare;
    EXPECT_NE(bare.find("tovrin.exe: warning: the disc has no program for Windows: copy tovrin.exe into the disc "
                        "folder"),
              std::string::npos)
        << bare;
    EXPECT_NE(bare.find("autorun.inf:2: warning: open= names \"tovrin.exe\", which is not on the disc"),
              std::string::npos)
        << bare;
    EXPECT_NE(bare.find("0 errors, 3 warnings"), std::string::npos) << bare;

    // The programs are written as CleanDisc writes them: the Linux one with its execute bits set,
    // the Windows one with its "MZ" head. With both in place, the three warnings go away.
    std::filesystem::permissions(sample.write("tovrin", test::kLinuxProgram), std::filesystem::perms{0755});
    sample.write("tovrin.exe", test::kWindowsProgram);
    const CheckResult whole = CheckDisc(sample.folder());
    EXPECT_EQ(Describe(whole), "0 errors, 0 warnings: the disc starts without an error box\n");
    EXPECT_EQ(whole.ExitStatus(), 0);
}

// Only the letter case of the menu file's name differs. The checker still reads the file, and the
// finding names the file as it is found on the disc.
TEST(DiscCheckTest, MenuFileFoundOnlyByIgnoringCaseIsNamedAsItIs) {
    CleanDisc disc;
    // Written anew under the other name: Wine leaves a rename that changes only the case undone.
    std::filesystem::remove(disc.folder.path() / "Vq_Auto.ini");
    disc.folder.write("VQ_AUTO.INI", kCleanMenu);
    EXPECT_EQ(Describe(disc.check()),
              "VQ_AUTO.INI: warning: the program looks for \"Vq_Auto.ini\" and finds this file only by ignoring "
              "letter case: fine on Windows, slow and fragile elsewhere\n"
              "0 errors, 1 warning: the disc starts without an error box\n");
}

TEST(DiscCheckTest, UnreadableFolderIsExitStatusTwo) {
    test::TempFolder folder;
    // The path names an entry that was never created inside the temporary folder. The folder
    // cannot be read, and exit status 2 sets this apart from a disc with errors, which gives 1.
    const CheckResult result = CheckDisc(folder.folder() + "absent");
    EXPECT_FALSE(result.folderReadable);
    EXPECT_EQ(result.ExitStatus(), 2);
}

TEST(DiscCheckTest, JsonHoldsTheSameFindings) {
    CleanDisc disc;
    // The value is written with double quotes around a\b. The message shows a\b between single
    // quotes, without those double quotes, and the JSON escapes its backslash as \\.
    disc.menu(Replace(kCleanMenu, "color=clWhite", "color=\"a\\b\""));
    const CheckResult result = disc.check();
    std::ostringstream out;
    // The exit status is passed in separately. The JSON repeats the text's parts as section, key,
    // message and reason, beside the error and warning counts.
    check::WriteJson(out, "disc", result, result.ExitStatus());
    EXPECT_EQ(
        out.str(),
        "{\n  \"folder\": \"disc\",\n  \"exit_status\": 1,\n  \"findings\": [\n"
        "    {\"file\": \"Vq_Auto.ini\", \"line\": 8, \"severity\": \"error\", \"kind\": \"setup-error\", "
        "\"text\": \"[cd title] color: 'a\\\\b' is not a valid integer value. (neither a colour name nor a whole "
        "number)\", \"section\": \"cd title\", \"key\": \"color\", \"message\": \"'a\\\\b' is not a valid integer "
        "value.\", \"reason\": \"neither a colour name nor a whole number\"}\n"
        "  ],\n  \"errors\": 1,\n  \"warnings\": 0,\n  \"starts_without_error_box\": false\n}\n");
}

}  // namespace
}  // namespace tovrin
