// The menu list on GTK: a one-column GtkTreeView without headers in a scrolled window
// with a sunken edge. It shows the toolkit's items and reports only the user's doing.
#pragma once

#include <gtk/gtk.h>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

class GtkNativeList : public NativeList {
public:
    GtkNativeList(GtkLayout* parent, ListEvents& events, const Rect& bounds, const SystemPalette& colours);
    ~GtkNativeList() override;
    GtkNativeList(const GtkNativeList&) = delete;
    GtkNativeList& operator=(const GtkNativeList&) = delete;

    void setBounds(const Rect& r) override;
    void setItems(const std::vector<std::string>& items) override;
    void appendItem(const std::string& item) override;
    void setColors(Rgba background, Rgba text) override;
    void setFont(const FontSpec& font) override;
    void setSelected(int index) override;
    void setCursor(Cursor cursor) override;
    void setAccessibleName(const std::string& name) override;

private:
    int selectedIndex() const;
    void parkCursor();
    void applyCursor();

    static void onSelectionChanged(GtkTreeSelection*, gpointer self);
    static gboolean onButtonPress(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onKeyPress(GtkWidget*, GdkEventKey*, gpointer self);
    static void onRealize(GtkWidget*, gpointer self);

    GtkLayout* parent_;
    ListEvents& events_;
    GtkWidget* scroller_ = nullptr;
    GtkWidget* tree_ = nullptr;
    GtkTreeSelection* selection_ = nullptr;
    GtkListStore* store_ = nullptr;
    GtkCellRenderer* renderer_ = nullptr;
    GtkCssProvider* css_ = nullptr;
    int programmatic_ = 0;  // > 0 while the program itself changes the selection
    Cursor cursor_ = Cursor::Arrow;
};

}  // namespace tovrin::platform::gtk
