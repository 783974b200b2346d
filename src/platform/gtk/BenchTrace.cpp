// Start-up timestamps for the benchmarks: the first frame and the first finished page load.
#include "platform/gtk/BenchTrace.h"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tovrin::platform::gtk {

namespace {

const char* TraceFile() { return std::getenv("TOVRIN_BENCH_TRACE"); }

void Write(const char* moment, GtkWidget* widget) {
    gint64 now = g_get_monotonic_time();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    if (FILE* out = std::fopen(TraceFile(), "a")) {
        std::fprintf(out, "%s %lld %d %d %lld\n", moment, static_cast<long long>(now),
                     gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget),
                     static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000);
        std::fclose(out);
    }
}

// Runs after the window's own drawing and its children's: the frame is complete.
gboolean OnDrawn(GtkWidget* window, cairo_t*, gpointer) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(&OnDrawn), nullptr);
    Write("first-frame", window);
    return FALSE;
}

// The first page of the disc, not the blank page the view starts its engine with.
void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    const gchar* address = webkit_web_view_get_uri(view);
    if (event != WEBKIT_LOAD_FINISHED || !address || g_str_has_prefix(address, "about:")) return;
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&OnLoadChanged), nullptr);
    Write("page-loaded", GTK_WIDGET(view));
}

}  // namespace

void TraceFirstFrame(GtkWidget* window) {
    if (TraceFile()) g_signal_connect_after(window, "draw", G_CALLBACK(OnDrawn), nullptr);
}

void TraceFirstPageLoad(GtkWidget* webView) {
    if (TraceFile()) g_signal_connect(webView, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
}

}  // namespace tovrin::platform::gtk
