// The page view on WebKitGTK: local files by their path, shown at client coordinates.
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
    GtkLayout* parent_;
    GtkWidget* view_ = nullptr;
};

}  // namespace tovrin::platform::gtk
