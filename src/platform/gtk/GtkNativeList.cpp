// The menu list on GTK: items, look, selection and the translation of user input.
#include "platform/gtk/GtkNativeList.h"

#include <cstdio>
#include <string>

#include "platform/gtk/GtkCursors.h"
#include "platform/gtk/GtkInput.h"
#include "platform/gtk/PangoText.h"

namespace tovrin::platform::gtk {

namespace {

// This recovers the list from the data pointer that the constructor passes when connecting each
// signal.
GtkNativeList* me(gpointer p) { return static_cast<GtkNativeList*>(p); }

// Alpha is scaled to 0..1 with three decimals. For example, a = 128 gives rgba(r,g,b,0.502).
std::string cssColor(Rgba c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3f)", c.r, c.g, c.b, c.a / 255.0);
    return buf;
}

ListKey listKeyOf(const GdkEventKey* e) {
    // A modifier key is reported as Modifier whatever its keyval. Keypad variants map like the
    // main keys.
    if (e->is_modifier) return ListKey::Modifier;
    switch (e->keyval) {
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up: return ListKey::Up;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down: return ListKey::Down;
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up: return ListKey::PageUp;
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down: return ListKey::PageDown;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home: return ListKey::Home;
        case GDK_KEY_End:
        case GDK_KEY_KP_End: return ListKey::End;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: return ListKey::Enter;
        case GDK_KEY_BackSpace: return ListKey::Backspace;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab: return ListKey::Tab;
        default: return ListKey::Other;
    }
}

// GTK's answer for an input the toolkit has answered.
gboolean apply(ListInputAnswer answer, guint* state) {
    // Done stops GTK's own handling. Plain clears Ctrl from the event's state and lets GTK handle
    // the event without it. PassOn hands the event to GTK unchanged.
    switch (answer) {
        case ListInputAnswer::Done: return TRUE;
        case ListInputAnswer::Plain: *state &= ~GDK_CONTROL_MASK; return FALSE;
        case ListInputAnswer::PassOn: return FALSE;
    }
    return TRUE;
}

}  // namespace

GtkNativeList::GtkNativeList(GtkLayout* parent, ListEvents& events, const Rect& bounds, const SystemPalette& colours)
    : parent_(parent), events_(events) {
    // The store has one string column; every row is inserted into column 0.
    store_ = gtk_list_store_new(1, G_TYPE_STRING);
    tree_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_));
    g_object_ref_sink(tree_);  // ours until the end, whatever happens to the window
    GtkTreeView* tree = GTK_TREE_VIEW(tree_);
    gtk_tree_view_set_headers_visible(tree, FALSE);
    // Characters go to the toolkit's own type-ahead, never to a search box.
    gtk_tree_view_set_enable_search(tree, FALSE);
    gtk_tree_view_set_search_column(tree, -1);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(tree), GTK_SELECTION_SINGLE);

    renderer_ = gtk_cell_renderer_text_new();
    // With no ellipsizing, text is cut at the edge instead of ending in an ellipsis.
    g_object_set(renderer_, "ypad", 0, "xpad", 2, "ellipsize", PANGO_ELLIPSIZE_NONE, nullptr);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes("", renderer_, "text", 0, nullptr);
    // A fixed, expanding column as wide as the view: long entries are cut at the
    // right edge and there is nothing to scroll sideways to.
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    // A fixed width of 1 plus expand makes the column fill the view, whatever its nominal width.
    gtk_tree_view_column_set_fixed_width(column, 1);
    gtk_tree_view_column_set_expand(column, TRUE);
    gtk_tree_view_append_column(tree, column);

    // Rows as tall as the font's cell, like a classic list box: no separator between
    // rows and no room kept for the expanders a flat list never has. The selected
    // entry in the system's selection colours, focused or not, never the theme's.
    GtkCssProvider* rows = gtk_css_provider_new();
    // The selected-row colours are fixed here from the palette. Unselected colours live in the
    // separate css_ provider, so setColors can reload them alone.
    std::string rowsCss =
        "treeview.view { -GtkTreeView-vertical-separator: 0; -GtkTreeView-expander-size: 0; }"
        " treeview.view:selected { background-color: " +
        cssColor(colours.selection) + "; color: " + cssColor(colours.selectionText) + "; }";
    gtk_css_provider_load_from_data(rows, rowsCss.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree_), GTK_STYLE_PROVIDER(rows),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference to the provider, so the local one is dropped.
    g_object_unref(rows);
    // css_ stays empty until setColors loads it.
    css_ = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree_), GTK_STYLE_PROVIDER(css_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    scroller_ = gtk_scrolled_window_new(nullptr, nullptr);
    g_object_ref_sink(scroller_);
    GtkScrolledWindow* sw = GTK_SCROLLED_WINDOW(scroller_);
    // The external horizontal policy shows no horizontal scrollbar. The vertical bar appears only
    // when it is needed and, without overlay, takes space of its own.
    gtk_scrolled_window_set_policy(sw, GTK_POLICY_EXTERNAL, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_overlay_scrolling(sw, FALSE);
    gtk_scrolled_window_set_shadow_type(sw, GTK_SHADOW_IN);
    // The sunken edge in the system's 3-D colours: two pixels, dark at the top-left,
    // light at the bottom-right.
    GtkCssProvider* edge = gtk_css_provider_new();
    // The border colours run top, right, bottom, left: shadow, highlight, highlight, shadow. The
    // inset shadows add a second pixel in darkShadow and light.
    std::string edgeCss =
        "scrolledwindow.frame { border: 1px solid; border-radius: 0; border-color: " + cssColor(colours.shadow) + " " +
        cssColor(colours.highlight) + " " + cssColor(colours.highlight) + " " + cssColor(colours.shadow) +
        "; padding: 1px; box-shadow: inset 1px 1px " + cssColor(colours.darkShadow) + ", inset -1px -1px " +
        cssColor(colours.light) + "; }";
    gtk_css_provider_load_from_data(edge, edgeCss.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(scroller_), GTK_STYLE_PROVIDER(edge),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(edge);
    gtk_container_add(GTK_CONTAINER(scroller_), tree_);

    // selection_ holds its own reference, so the destructor can still disconnect from it after the
    // window has destroyed the tree.
    selection_ = GTK_TREE_SELECTION(g_object_ref(gtk_tree_view_get_selection(tree)));
    g_signal_connect(selection_, "changed", G_CALLBACK(onSelectionChanged), this);
    g_signal_connect(tree_, "button-press-event", G_CALLBACK(onButtonPress), this);
    g_signal_connect(tree_, "key-press-event", G_CALLBACK(onKeyPress), this);
    // The handler is connected after realize because the bin window that applyCursor needs exists
    // only then.
    g_signal_connect_after(tree_, "realize", G_CALLBACK(onRealize), this);

    // The widget is put first because setBounds moves it only when its parent is parent_.
    gtk_layout_put(parent_, scroller_, bounds.left, bounds.top);
    setBounds(bounds);
    gtk_widget_show_all(scroller_);
}

GtkNativeList::~GtkNativeList() {
    // Handlers are disconnected first, so destroying the widget cannot call back into a list that
    // is being torn down.
    g_signal_handlers_disconnect_by_data(selection_, this);
    g_signal_handlers_disconnect_by_data(tree_, this);
    // When the window went first it has destroyed the widget already; our reference
    // keeps the object itself alive until here.
    if (gtk_widget_get_parent(scroller_)) gtk_widget_destroy(scroller_);
    // These unrefs balance the ref_sinks, the selection's ref, and the store and provider created
    // here.
    g_object_unref(scroller_);
    g_object_unref(tree_);
    g_object_unref(selection_);
    g_object_unref(store_);
    g_object_unref(css_);
}

void GtkNativeList::setBounds(const Rect& r) {
    if (gtk_widget_get_parent(scroller_) == GTK_WIDGET(parent_)) gtk_layout_move(parent_, scroller_, r.left, r.top);
    // Negative sizes are clamped to 0. For example, a width of -5 becomes 0 instead of reaching
    // GTK, where -1 means no request.
    gtk_widget_set_size_request(scroller_, std::max(r.width, 0), std::max(r.height, 0));
}

void GtkNativeList::setItems(const std::vector<std::string>& items) {
    // programmatic_ keeps selection changes made here from being reported as the user's. It is a
    // counter, so the nested parkCursor is covered too.
    ++programmatic_;
    gtk_list_store_clear(store_);
    for (const auto& item : items) gtk_list_store_insert_with_values(store_, nullptr, -1, 0, item.c_str(), -1);
    parkCursor();
    --programmatic_;
}

void GtkNativeList::appendItem(const std::string& item) {
    ++programmatic_;
    gtk_list_store_insert_with_values(store_, nullptr, -1, 0, item.c_str(), -1);
    parkCursor();
    --programmatic_;
}

// Puts the tree view's cursor on the first row without selecting it: a tree view
// without a cursor selects its first row by itself when it gets the focus.
void GtkNativeList::parkCursor() {
    // An empty list has no row to park the cursor on.
    if (gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), nullptr) == 0) return;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
    bool hadSelection = gtk_tree_selection_count_selected_rows(selection) > 0;
    if (hadSelection) return;  // the cursor is on the selected row already
    GtkTreePath* first = gtk_tree_path_new_first();
    ++programmatic_;
    // In single mode, setting the cursor selects the row, so the row is unselected at once; both
    // changes happen under programmatic_.
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(tree_), first, nullptr, FALSE);
    gtk_tree_selection_unselect_all(selection);
    --programmatic_;
    gtk_tree_path_free(first);
}

// Each call replaces the provider's whole content; selected rows keep the palette colours from the
// constructor.
void GtkNativeList::setColors(Rgba background, Rgba text) {
    std::string css = "treeview.view:not(:selected) { background-color: " + cssColor(background) +
                      "; color: " + cssColor(text) + "; }";
    gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
}

void GtkNativeList::setFont(const FontSpec& font) {
    PangoFontDescription* d = fontDescription(font);
    // g_object_set copies the boxed font description, so it is freed right after.
    g_object_set(renderer_, "font-desc", d, "underline", font.underline ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE,
                 "strikethrough", font.strikeOut ? TRUE : FALSE, nullptr);
    pango_font_description_free(d);
    gtk_tree_view_columns_autosize(GTK_TREE_VIEW(tree_));  // rows follow the new height
}

// The result is -1 when nothing is selected.
int GtkNativeList::selectedIndex() const {
    GtkTreeIter iter;
    GtkTreeModel* model = nullptr;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), &model, &iter)) return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    // The list is flat, so the first index is the row.
    int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
}

void GtkNativeList::setSelected(int index) {
    ++programmatic_;
    GtkTreeView* tree = GTK_TREE_VIEW(tree_);
    int count = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), nullptr);
    // An index out of range clears the selection. For example, setSelected(5) on three rows
    // selects nothing.
    if (index < 0 || index >= count) {
        gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(tree));
    } else {
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        // In single mode, setting the cursor also selects the row. The scroll uses no alignment,
        // so it moves only as far as needed.
        gtk_tree_view_set_cursor(tree, path, nullptr, FALSE);
        gtk_tree_view_scroll_to_cell(tree, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
    }
    --programmatic_;
}

void GtkNativeList::setCursor(Cursor cursor) {
    // The cursor is remembered, so onRealize can apply it when the tree is not realized yet.
    cursor_ = cursor;
    applyCursor();
}

void GtkNativeList::setAccessibleName(const std::string& name) {
    atk_object_set_name(gtk_widget_get_accessible(tree_), name.c_str());
}

void GtkNativeList::applyCursor() {
    // The bin window exists only after realize.
    if (!gtk_widget_get_realized(tree_)) return;
    SetWindowCursor(gtk_tree_view_get_bin_window(GTK_TREE_VIEW(tree_)), cursor_);
}

void GtkNativeList::onRealize(GtkWidget*, gpointer self) { me(self)->applyCursor(); }

void GtkNativeList::onSelectionChanged(GtkTreeSelection*, gpointer self) {
    GtkNativeList* list = me(self);
    // Changes made by the set methods are not reported.
    if (list->programmatic_ > 0) return;
    int index = list->selectedIndex();
    Deliver("a list event", [&] { list->events_.userSelected(index); });
}

gboolean GtkNativeList::onButtonPress(GtkWidget* widget, GdkEventButton* e, gpointer self) {
    GtkNativeList* list = me(self);
    GtkTreeView* tree = GTK_TREE_VIEW(widget);
    // Presses outside the rows' bin window go to GTK, and only in that window are e->x and e->y
    // row coordinates.
    if (e->window != gtk_tree_view_get_bin_window(tree)) return FALSE;
    auto button = ButtonOf(e->button);
    if (!button) return FALSE;
    // GDK sends a plain press before the double one, so a double click delivers counts 1 and then
    // 2.
    int clickCount = e->type == GDK_2BUTTON_PRESS ? 2 : e->type == GDK_3BUTTON_PRESS ? 3 : 1;
    // A press below the last row is delivered with row -1.
    int row = -1;
    GtkTreePath* path = nullptr;
    if (gtk_tree_view_get_path_at_pos(tree, static_cast<gint>(e->x), static_cast<gint>(e->y), &path, nullptr, nullptr,
                                      nullptr)) {
        row = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
    }
    // If Deliver's call fails, answer stays Done and the press is swallowed.
    ListInputAnswer answer = ListInputAnswer::Done;
    Deliver("a list event", [&] { answer = list->events_.mousePressed(*button, row, clickCount); });
    return apply(answer, &e->state);
}

gboolean GtkNativeList::onKeyPress(GtkWidget*, GdkEventKey* e, gpointer self) {
    GtkNativeList* list = me(self);
    ListKeyPress key;
    key.key = listKeyOf(e);
    key.ctrl = (e->state & GDK_CONTROL_MASK) != 0;
    key.alt = (e->state & GDK_MOD1_MASK) != 0;
    gunichar c = gdk_keyval_to_unicode(e->keyval);
    // Only Other keys that produce a printable character carry text. For example, 'a' gives "a",
    // while Escape maps to 0 and gives none.
    if (key.key == ListKey::Other && c != 0 && g_unichar_isprint(c)) {
        // Eight zeroed bytes hold any character g_unichar_to_utf8 writes, plus the terminator.
        char utf8[8] = {};
        g_unichar_to_utf8(c, utf8);
        key.text = utf8;
    }
    ListInputAnswer answer = ListInputAnswer::Done;
    Deliver("a list event", [&] { answer = list->events_.keyPressed(key); });
    // With Plain, GTK sees the key with Ctrl cleared from the event's state.
    return apply(answer, &e->state);
}

}  // namespace tovrin::platform::gtk
