// Start-up timestamps for the benchmarks, written only when TOVRIN_BENCH_TRACE names a file.
#pragma once

#include <windows.h>

namespace tovrin::platform::win32 {

// With TOVRIN_BENCH_TRACE set to a file path, appends once per process
//   first-frame <wall-clock µs> <client width> <client height> <process CPU µs>
// when called after a window's first paint has reached the screen. The clock is the
// system time in microseconds since 1970 (the precise form where the system has it), so
// a Linux benchmark that starts the program under Wine reads the same clock; the CPU
// time is the process's user and kernel time. Without the variable it does nothing.
void TraceFirstFrame(HWND window);

// The same, once per process, for the page view's control made inside window:
//   page-view <wall-clock µs> <client width> <client height> <process CPU µs>
void TracePageView(HWND window);

}  // namespace tovrin::platform::win32
