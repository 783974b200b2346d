// The start-up floors: a bare GTK 3 window with a bare WebKit view loading one page,
// reporting its first frame and first finished load the way the program does. Built
// without WebKit (TOVRIN_FLOOR_WITHOUT_WEBKIT) it is the bare window alone, whose first
// frame is also its "page loaded", or, given only --display-only, a program that opens
// the display and ends.
// Usage: tovrin_floor PAGE WIDTH HEIGHT [VIEW_X VIEW_Y VIEW_WIDTH VIEW_HEIGHT]
//        tovrin_floor_gtk - WIDTH HEIGHT | --display-only
#include <gtk/gtk.h>
#ifndef TOVRIN_FLOOR_WITHOUT_WEBKIT
#include <webkit2/webkit2.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

void Write(const char* moment, GtkWidget* widget) {
    gint64 now = g_get_monotonic_time();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const char* path = std::getenv("TOVRIN_BENCH_TRACE");
    if (!path) return;
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s %lld %d %d %lld\n", moment, static_cast<long long>(now),
                     gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget),
                     static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000);
        std::fclose(out);
    }
}

gboolean OnDrawn(GtkWidget* window, cairo_t*, gpointer) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(&OnDrawn), nullptr);
    Write("first-frame", window);
#ifdef TOVRIN_FLOOR_WITHOUT_WEBKIT
    Write("page-loaded", window);
#endif
    return FALSE;
}

#ifndef TOVRIN_FLOOR_WITHOUT_WEBKIT
void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&OnLoadChanged), nullptr);
    Write("page-loaded", GTK_WIDGET(view));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--display-only") return gtk_init_check(nullptr, nullptr) ? 0 : 1;
    if (argc != 4 && argc != 8) {
        std::fprintf(stderr, "usage: %s PAGE WIDTH HEIGHT [VIEW_X VIEW_Y VIEW_WIDTH VIEW_HEIGHT]\n", argv[0]);
        return 2;
    }
    gtk_init(nullptr, nullptr);
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    int x = 0, y = 0, w = width, h = height;
    if (argc == 8) x = std::atoi(argv[4]), y = std::atoi(argv[5]), w = std::atoi(argv[6]), h = std::atoi(argv[7]);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect_after(window, "draw", G_CALLBACK(OnDrawn), nullptr);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
#ifndef TOVRIN_FLOOR_WITHOUT_WEBKIT
    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    gtk_widget_set_size_request(view, w, h);
    gtk_fixed_put(GTK_FIXED(fixed), view, x, y);

    gchar* absolute = g_canonicalize_filename(argv[1], nullptr);
    gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
    g_free(uri);
    g_free(absolute);
#else
    (void)x, (void)y, (void)w, (void)h;
#endif

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
