// Start-up timestamp for the benchmarks.
#include "platform/win32/BenchTrace.h"

#include <cstdint>
#include <cstdio>

namespace tovrin::platform::win32 {

namespace {

// Joins FILETIME's two 32-bit halves into one count of 100 ns ticks.
std::uint64_t Ticks(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// 100 ns ticks since 1601, to microseconds since 1970.
long long UnixMicroseconds(const FILETIME& t) {
    constexpr std::uint64_t kEpochTicks = 116444736000000000ULL;
    // After the epoch shift, ten ticks make one microsecond.
    return static_cast<long long>((Ticks(t) - kEpochTicks) / 10);
}

// GetSystemTimePreciseAsFileTime is Windows 8's; Windows 7 has only the coarse one.
FILETIME Now() {
    using Precise = void(WINAPI*)(LPFILETIME);
    // Static, so the lookup runs once per process; a null result on older systems selects the
    // coarse clock below.
    static const auto precise = reinterpret_cast<Precise>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME now{};
    if (precise) precise(&now);
    else GetSystemTimeAsFileTime(&now);
    return now;
}

long long CpuMicroseconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // Kernel and user time together, in microseconds; 0 when the call fails.
    return static_cast<long long>((Ticks(kernel) + Ticks(user)) / 10);
}

void Trace(const char* moment, HWND window) {
    // The clock is read first, so the environment lookup and the file open are not counted.
    const long long now = UnixMicroseconds(Now());
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(L"TOVRIN_BENCH_TRACE", path, MAX_PATH * 2);
    // Zero means the variable is missing; a length at least the buffer's size means the path did
    // not fit. In both cases nothing is written.
    if (length == 0 || length >= MAX_PATH * 2) return;
    RECT client{};
    GetClientRect(window, &client);
    // Opened for appending and closed each time, so both moments of one run land in the same file.
    if (FILE* out = _wfopen(path, L"a")) {
        std::fprintf(out, "%s %lld %ld %ld %lld\n", moment, now, client.right, client.bottom, CpuMicroseconds());
        std::fclose(out);
    }
}

}  // namespace

void TraceFirstFrame(HWND window) {
    static bool written = false;
    if (written) return;
    // Set before tracing, so a missing variable or a failed open still uses up the one call.
    written = true;
    Trace("first-frame", window);
}

void TracePageView(HWND window) {
    static bool written = false;
    if (written) return;
    written = true;
    Trace("page-view", window);
}

}  // namespace tovrin::platform::win32
