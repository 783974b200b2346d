// The page view on WebKitGTK: local files by their path, shown at client coordinates.
// The engine itself (and the library) starts with the view unless a quit is already
// pending, so a second copy of the program that only hands over never pays for it.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

class GtkNativeWebView : public NativeWebView {
public:
    GtkNativeWebView(GtkLayout* parent, const Rect& bounds);
    ~GtkNativeWebView() override;
    GtkNativeWebView(const GtkNativeWebView&) = delete;
    GtkNativeWebView& operator=(const GtkNativeWebView&) = delete;

    void setBounds(const Rect& r) override;
    bool navigate(const std::string& target) override;

private:
    void startEngine();

    GtkLayout* parent_;
    GtkWidget* holder_ = nullptr;  // the place in the window, there from the start
    GtkWidget* view_ = nullptr;    // the engine's view, once started
    std::string pending_;          // the address to load when the engine starts
};

}  // namespace tovrin::platform::gtk
