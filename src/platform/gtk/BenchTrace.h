// Start-up timestamps for the benchmarks, written only when TOVRIN_BENCH_TRACE names a file.
#pragma once

#include <gtk/gtk.h>

namespace tovrin::platform::gtk {

// With TOVRIN_BENCH_TRACE set to a file path, appends one line per moment:
//   first-frame <monotonic µs> <width> <height> <process CPU µs>   (the window's first draw)
//   page-loaded <monotonic µs> <width> <height> <process CPU µs>   (a page view's first finished load)
// The clock is CLOCK_MONOTONIC, the same as g_get_monotonic_time(); the CPU time is
// CLOCK_PROCESS_CPUTIME_ID, all threads of the process. Without the
// variable nothing is connected, so the program runs exactly as it otherwise would.
void TraceFirstFrame(GtkWidget* window);
void TraceFirstPageLoad(GtkWidget* webView);

}  // namespace tovrin::platform::gtk
