// The GTK 3 platform: its making, process facts and the message loop with its quit.
#include "platform/gtk/GtkPlatform.h"

#include <gtk/gtk.h>

#include <cmath>
#include <iostream>

#include "platform/NativePlatform.h"
#include "platform/SystemFiles.h"
#include "platform/gtk/EndSignals.h"
#include "platform/gtk/GtkBoxes.h"
#include "platform/gtk/GtkFolderChooser.h"
#include "platform/gtk/GtkInstanceMarker.h"
#include "platform/gtk/GtkScreen.h"
#include "platform/gtk/GtkShellOpen.h"
#include "platform/gtk/GtkWindow.h"
#include "platform/gtk/OwnEnvironment.h"

namespace tovrin::platform::gtk {

namespace {

// The first of the program's code to run, before any other initialiser and before any
// thread: from here on an end signal ends the program with exit code 0 (only the
// loader's work before it is outside the program's reach), and the libraries find
// the program's own environment whenever they first look at it.
[[gnu::constructor(101)]] void PrepareProcess() {
    InstallEndSignals(&RemoveOwnFolderNow);
    SetOwnEnvironment();
}

GtkPlatform* running = nullptr;

// Writes a box's text to standard error when there is no display to show it on.
void BoxToStderr(const std::string& caption, const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    while (!plain.empty() && plain.back() == '\n') plain.pop_back();
    std::cerr << caption << ": " << plain << std::endl;
}

// The end of the session (or a plain kill) is agreed to: the program quits through
// its normal shutdown and ends with exit code 0.
void OnEndRequested(void* platform) { static_cast<GtkPlatform*>(platform)->postQuit(); }

}  // namespace

bool QuitPendingOnGtk() { return running && running->quitPending(); }

GtkPlatform::GtkPlatform() {
    running = this;
    TakeEndSignalsOnLoop(&OnEndRequested, this);
    // The font map reads the font configuration on a thread of its own; started here,
    // that runs alongside the display's set-up, the window and the pictures rather
    // than holding up the first text measured.
    pango_cairo_font_map_get_default();
    hasDisplay_ = gtk_init_check(nullptr, nullptr);
}

std::string GtkPlatform::executablePath() { return system::ExecutablePath(); }

std::vector<std::string> GtkPlatform::arguments() { return system::ProgramArguments(); }

Rect GtkPlatform::screenArea() {
    if (!hasDisplay_) return {0, 0, 1024, 768};
    return PrimaryMonitorArea(gdk_display_get_default());
}

int GtkPlatform::screenPixelsPerInch() {
    if (!hasDisplay_) return 96;
    double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return resolution > 0 ? static_cast<int>(std::lround(resolution)) : 96;
}

std::uint32_t GtkPlatform::tickCount() { return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000); }

std::unique_ptr<NativeWindow> GtkPlatform::createWindow(const WindowSpec& desc, WindowEvents& events) {
    if (!hasDisplay_) return nullptr;
    return CreateGtkWindow(desc, events);
}

void GtkPlatform::runLoop() {
    // A quit posted before the loop starts, or by any handler it dispatches, ends it
    // once the current dispatch has returned; taking it clears the request.
    LoopTakesEndSignals signalsHere;
    while (!quitPosted_) g_main_context_iteration(nullptr, TRUE);
    quitPosted_ = false;
}

void GtkPlatform::postQuit() {
    quitPosted_ = true;
    g_main_context_wakeup(nullptr);
}

void GtkPlatform::showErrorBox(const std::string& caption, const std::string& text) {
    if (!hasDisplay_) return BoxToStderr(caption, text);
    if (quitPosted_) return;
    ReleaseMouseCapture();
    LoopTakesEndSignals signalsHere;
    RunBox({BoxKind::Error, caption, text}, quitPosted_);
}

void GtkPlatform::showNoticeBox(const std::string& caption, const std::string& text) {
    if (!hasDisplay_) return BoxToStderr(caption, text);
    if (quitPosted_) return;
    LoopTakesEndSignals signalsHere;
    RunBox({BoxKind::Notice, caption, text}, quitPosted_);
}

void GtkPlatform::showLastResortReport(const std::string& caption, const std::string& text) {
    if (!hasDisplay_) return BoxToStderr(caption, text);
    ReleaseMouseCapture();
    // The report ends the program: it waits for the user even while a quit is pending.
    bool neverQuit = false;
    EndSignalsExitCode failed(1);
    RunBox({BoxKind::LastResort, caption, text}, neverQuit);
}

void GtkPlatform::raiseOpenBox() {
    if (hasDisplay_) RaiseOpenBox();
}

FolderChoice GtkPlatform::chooseFolder(const std::string& title) {
    if (!hasDisplay_) return {};
    return ChooseFolder(title);
}

void GtkPlatform::shellOpen(const std::string& target) { ShellOpen(target); }

MarkerResult GtkPlatform::createInstanceMarker(const std::string& title, std::function<void()> onBringForward) {
    return CreateSocketInstanceMarker(DisplayName(), title, std::move(onBringForward));
}

void GtkPlatform::askPreviousToComeForward(const std::string& title) {
    AskSocketMarkerHolderToComeForward(DisplayName(), title);
}

std::string GtkPlatform::DisplayName() {
    GdkDisplay* display = hasDisplay_ ? gdk_display_get_default() : nullptr;
    return display ? gdk_display_get_name(display) : "";
}

}  // namespace tovrin::platform::gtk

namespace tovrin::platform {

std::unique_ptr<Platform> MakeNativePlatform() { return std::make_unique<gtk::GtkPlatform>(); }

}  // namespace tovrin::platform
