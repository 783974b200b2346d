// The page view on WebKitGTK: local files by their path, shown at client coordinates.
// The engine itself (and the library) starts only after the window's first frame, so
// a run that ends before drawing anything (a second copy of the program) never pays
// for it, and the first frame never waits for it; until then the last navigation waits.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

class GtkNativeWebView : public NativeWebView {
public:
    GtkNativeWebView(GtkLayout* parent, WebViewEvents& events, const Rect& bounds);
    ~GtkNativeWebView() override;
    GtkNativeWebView(const GtkNativeWebView&) = delete;
    GtkNativeWebView& operator=(const GtkNativeWebView&) = delete;

    void setBounds(const Rect& r) override;
    bool navigate(const std::string& target) override;

private:
    static gboolean onClientDrawn(GtkWidget* client, cairo_t*, gpointer self);
    void startEngine();

    GtkLayout* parent_;
    WebViewEvents& events_;  // what the engine's handlers report to
    GtkWidget* holder_ = nullptr;  // the place in the window, there from the start
    GtkWidget* view_ = nullptr;    // the engine's view, once started
    std::string pending_;          // the address to load when the engine starts
    guint start_source_ = 0;       // the idle turn that starts the engine
};

}  // namespace tovrin::platform::gtk
