// A disc for the main window's tests: a temporary program folder holding the menu
// configuration file, a headless platform whose executable lies there, and the window
// built and set up as the application object does it.
#pragma once

#include <memory>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "support/Mouse.h"
#include "support/TempFolder.h"
#include "ui/MainU.h"

namespace tovrin::test {

// Every key of the menu file; pictures without extensions, so no file is needed.
inline const char* kFullMenu = R"([img]
back=skin\back
logo=skin\logo
top=skin\top
close=skin\close
min=skin\min
bottom=skin\bottom
left=skin\left
center=skin\center
open=skin\run

[cd title]
text=Garden &Tools
color=clYellow
name=Tahoma
size=12
top=18
left=110

[menu font]
back=$00C0C0C0
color=255
name=Verdana
size=9

[start]
start=pages\welcome.htm

[menu]
intro=Read me
setup=
prices=Price list

[links]
0=pages\readme.htm
1=pages\install.htm

[files]
0=readme.txt
2=docs\prices.pdf
)";

class Disc {
public:
    Disc() { platform.exePath = folder.folder() + "tovrin"; }

    void writeMenu(const std::string& text) { folder.write("Vq_Auto.ini", text); }
    // A path in the disc, with "/" between folders.
    std::string path(const std::string& relative) const {
        std::string full = folder.folder() + relative;
        for (char& c : full)
            if (c == '\\') c = '/';
        return full;
    }

    // Constructs the window and runs its set-up; a failure of the set-up is kept.
    TForm1& start() {
        form = std::make_unique<TForm1>(platform);
        form->NotifyLoaded();
        try {
            form->DoCreate();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        return *form;
    }

    platform::headless::HeadlessWindow& window() { return *platform.window; }
    Mouse mouse() { return Mouse(*platform.window); }
    // What the page view was sent and what the shell was asked to open, with "\" read
    // as "/": Linux sends resolved paths, Windows the composed path as the file wrote it.
    std::vector<std::string> navigations() { return WithSlashes(platform.window->webView->navigations); }
    std::vector<std::string> shellOpens() { return WithSlashes(platform.shellOpens); }

    static std::vector<std::string> WithSlashes(std::vector<std::string> paths) {
        for (std::string& path : paths)
            for (char& c : path)
                if (c == '\\') c = '/';
        return paths;
    }

    TempFolder folder;
    platform::headless::HeadlessPlatform platform;
    std::unique_ptr<TForm1> form;
    std::string failure;
};

}  // namespace tovrin::test
