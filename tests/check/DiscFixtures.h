// Small purpose-made discs for the disc checker's tests: a clean disc to spoil one
// value at a time, the checker's report as text, and the program's own start on the
// same disc on the in-memory platform, to hold the checker to what the program does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/TApplication.h"
#include "check/DiscCheck.h"
#include "check/ElfFixture.h"
#include "check/Report.h"
#include "platform/SystemFiles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "ui/MainU.h"

namespace tovrin::test {

// A disc without a problem; lines are numbered in the comments the tests rely on.
inline const char* kCleanMenu =
    "[img]\n"                   // 1
    "back=skin\\back\n"         // 2
    "logo=skin\\logo\n"         // 3
    "min=\n"                    // 4
    "open=\n"                   // 5
    "[cd title]\n"              // 6
    "text=Garden\n"             // 7
    "color=clWhite\n"           // 8
    "size=10\n"                 // 9
    "top=20\n"                  // 10
    "left=110\n"                // 11
    "[menu font]\n"             // 12
    "back=clWhite\n"            // 13
    "color=clBlack\n"           // 14
    "size=9\n"                  // 15
    "[start]\n"                 // 16
    "start=pages\\start.htm\n"  // 17
    "[menu]\n"                  // 18
    "a=One\n"                   // 19
    "[links]\n"                 // 20
    "0=pages\\one.htm\n"        // 21
    "[files]\n"                 // 22
    "0=one.txt\n";              // 23

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A program for each system: its first bytes tell them apart; the Linux one is an
// x86-64 Linux program's whole header.
inline const std::string kLinuxProgram = ElfProgram();
inline constexpr std::string_view kWindowsProgram{"MZ\x90\0", 4};

class CleanDisc {
public:
    CleanDisc() {
        folder.write("pages/start.htm", "<p>start</p>");
        folder.write("pages/one.htm", "<p>one</p>");
        folder.write("one.txt", "one");
        std::filesystem::permissions(folder.write("tovrin", kLinuxProgram), std::filesystem::perms{0755});
        folder.write("tovrin.exe", kWindowsProgram);
        menu(kCleanMenu);
    }
    void menu(const std::string& text) const { folder.write("Vq_Auto.ini", text); }
    check::CheckResult check() const { return check::CheckDisc(folder.folder()); }

    TempFolder folder;
};

// A 24-bit bitmap file whose pixels come from colour(x, y), rows from the top.
template <class Colour>
std::string Bitmap(int width, int height, Colour colour) {
    BitmapDescription desc;
    desc.width = width;
    desc.height = height;
    PixelRows rows;
    for (int y = height - 1; y >= 0; --y) {  // the file stores the bottom row first
        rows.emplace_back();
        for (int x = 0; x < width; ++x) {
            const platform::Rgba c = colour(x, y);
            rows.back().push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
        }
    }
    desc.pixels = PackRows(24, rows);
    const Bytes bytes = BuildBitmap(desc);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string BlackBitmap(int width, int height) {
    return Bitmap(width, height, [](int, int) { return platform::Rgba{0, 0, 0}; });
}

inline std::string Describe(const check::CheckResult& result) {
    std::ostringstream out;
    check::WriteText(out, result);
    return out.str();
}

// The program's own start on a disc folder: the application object, its window and
// everything it showed, on the in-memory platform.
struct ProgramStart {
    explicit ProgramStart(const std::string& folder) {
        headless.exePath = folder + "tovrin";
        app = std::make_unique<TApplication>(headless);
        app->Initialize();
        app->CreateForm(form);
    }
    platform::headless::HeadlessPlatform headless;
    std::unique_ptr<TApplication> app;
    TForm1* form = nullptr;
};

}  // namespace tovrin::test
