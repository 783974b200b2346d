// The program's modal message boxes on GTK: a caption, an optional stop icon, the text
// and one OK button that is both the default (Enter) and the cancel button (Esc).
#include "platform/gtk/GtkBoxes.h"

#include <gtk/gtk.h>

#include <cmath>
#include <vector>

#include "platform/gtk/GtkScreen.h"

namespace tovrin::platform::gtk {

namespace {

// The boxes RunBox shows now, innermost last.
std::vector<GtkWidget*> openBoxes;

constexpr int kIconSize = 32;

// The classic stop icon: a red disc with a white cross, drawn so it never depends
// on the icon theme installed.
gboolean DrawStopIcon(GtkWidget*, cairo_t* cr, gpointer) {
    const double r = kIconSize / 2.0;
    cairo_arc(cr, r, r, r - 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.85, 0.0, 0.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.5, 0.0, 0.0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3.5);
    const double d = r * 0.42;
    cairo_move_to(cr, r - d, r - d);
    cairo_line_to(cr, r + d, r + d);
    cairo_move_to(cr, r + d, r - d);
    cairo_line_to(cr, r - d, r + d);
    cairo_stroke(cr);
    return TRUE;
}

// Draws the program's windows again. The page view does not repaint by itself what a
// closed box uncovered when no window manager keeps a copy of it.
void RedrawProgramWindows() {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next)
        if (gtk_widget_get_visible(GTK_WIDGET(l->data))) gtk_widget_queue_draw(GTK_WIDGET(l->data));
    g_list_free(toplevels);
}

GtkWindow* ActiveProgramWindow() {
    GtkWindow* active = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next) {
        GtkWindow* w = GTK_WINDOW(l->data);
        if (gtk_window_is_active(w) && gtk_widget_get_visible(GTK_WIDGET(w))) active = w;
    }
    g_list_free(toplevels);
    return active;
}

// The text wraps at words once it is wider than half the screen.
GtkWidget* MakeTextLabel(const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0);
    int maxWidth = PrimaryMonitorArea(gtk_widget_get_display(label)).width / 2;
    PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    if (width > maxWidth) {
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
        gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
        gtk_widget_set_size_request(label, maxWidth, -1);
    }
    return label;
}

struct BoxState {
    bool closed = false;
    std::string copyText;
};

// Ctrl+C puts the whole box on the clipboard as text, as message boxes always allowed.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    bool control = (event->state & GDK_CONTROL_MASK) != 0;
    if (!control || (event->keyval != GDK_KEY_c && event->keyval != GDK_KEY_C && event->keyval != GDK_KEY_Insert))
        return FALSE;
    const std::string& text = static_cast<BoxState*>(data)->copyText;
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<gint>(text.size()));
    return TRUE;
}

std::string CopyText(const BoxContent& box) {
    const std::string rule = "---------------------------\n";
    return rule + box.caption + "\n" + rule + box.text + "\n" + rule + "OK\n" + rule;
}

void OnResponse(GtkDialog*, gint, gpointer data) { static_cast<BoxState*>(data)->closed = true; }

GtkWidget* BuildBox(const BoxContent& box, GtkWindow* owner) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), box.caption.c_str());
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), owner != nullptr);
    gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_DIALOG);
    if (owner) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    }

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    if (box.kind != BoxKind::Notice) {
        GtkWidget* icon = gtk_drawing_area_new();
        gtk_widget_set_size_request(icon, kIconSize, kIconSize);
        gtk_widget_set_valign(icon, GTK_ALIGN_START);
        g_signal_connect(icon, "draw", G_CALLBACK(DrawStopIcon), nullptr);
        gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(row), MakeTextLabel(box.text), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);

    // A plain box: the window manager offers moving and closing it, nothing to
    // resize, minimise or maximise.
    gtk_widget_realize(dialog);
    GdkWindow* frame = gtk_widget_get_window(dialog);
    gdk_window_set_functions(frame, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
    gdk_window_set_decorations(frame,
                               static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));

    GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_widget_grab_default(ok);
    gtk_widget_grab_focus(ok);
    return dialog;
}

}  // namespace

void RunBox(const BoxContent& box, const bool& quitPosted) {
    GtkWindow* owner = box.kind == BoxKind::Error ? ActiveProgramWindow() : nullptr;
    GtkWidget* dialog = BuildBox(box, owner);
    BoxState state;
    state.copyText = CopyText(box);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnKeyPress), &state);
    // Esc and the window manager's close both end in a response, as if cancelled.
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &state);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    openBoxes.push_back(dialog);
    while (!state.closed && !quitPosted) g_main_context_iteration(nullptr, TRUE);
    openBoxes.pop_back();
    g_signal_handlers_disconnect_by_data(dialog, &state);
    gtk_widget_destroy(dialog);
    RedrawProgramWindows();
    if (owner) gtk_window_present(owner);
}

void RaiseOpenBox() {
    if (!openBoxes.empty()) gtk_window_present(GTK_WINDOW(openBoxes.back()));
}

void ReleaseMouseCapture() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer || !gdk_display_device_is_grabbed(display, pointer)) return;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next) {
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(l->data));
        if (!window) continue;
        // The same notice a window gets when the system takes its grab away.
        GdkEvent* event = gdk_event_new(GDK_GRAB_BROKEN);
        event->grab_broken.window = GDK_WINDOW(g_object_ref(window));
        event->grab_broken.send_event = TRUE;
        event->grab_broken.keyboard = FALSE;
        event->grab_broken.implicit = FALSE;
        event->grab_broken.grab_window = nullptr;
        gdk_event_set_device(event, pointer);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_list_free(toplevels);
    gdk_seat_ungrab(seat);
}

}  // namespace tovrin::platform::gtk
