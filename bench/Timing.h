// Timing helpers shared by the in-process benchmarks: a monotonic clock and medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace tovrin::bench {

inline double NowMicros() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Keeps a computed value alive so the optimiser cannot drop the work behind it.
template <typename T>
inline void Keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace tovrin::bench
