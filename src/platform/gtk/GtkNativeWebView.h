// The page view on WebKitGTK: local files by their path, shown at client coordinates,
// read through the view's own scheme (PageReader) behind a filter that lets nothing
// else load (PageFilter). The engine itself (and the library) starts once the
// window's first frame is drawn, and not at all when a quit is pending by then, so a
// second copy of the program that only hands over never pays for it; until then, and
// until its filter is in place, the last navigation waits.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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

    // Starts the engines of the page views in a window's client area; the window calls
    // it once its first frame is drawn, so that frame never waits for WebKit.
    static void StartEnginesIn(GtkLayout* client);

private:
    void startEngine();
    static void FilterReady(WebKitUserContentFilter* filter, gpointer self);

    GtkLayout* parent_;
    WebViewEvents& events_;               // what the engine's handlers report to
    GtkWidget* holder_ = nullptr;         // the place in the window, there from the start
    GtkWidget* view_ = nullptr;           // the engine's view, once started
    GCancellable* filterWait_ = nullptr;  // the filter's compilation, while the view waits for it
    bool filtered_ = false;               // the filter is in place: pages may load
    std::string pending_;                 // the address to load once it is
};

}  // namespace tovrin::platform::gtk
