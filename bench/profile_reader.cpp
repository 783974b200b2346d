// Timing of the profile reader on generated 1 MB and 3 MB files (and one with a 3 MB
// line; the program reads no file over 4 MB): the answer near the start, at the end,
// absent, and in the code page.
// Build with -DTOVRIN_BENCH=ON; run build/bench/profile_reader_bench.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/TIniFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path& BenchFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("tovrin-bench-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// Sections "[s0]", "[s1]" ... of ten keys each, up to the size; then "[menu]" with
// 20 keys and "[links]" at the very end. nonAscii puts "é" in the first value (UTF-8),
// codePage makes the last line a 1252 byte, which is no UTF-8.
std::string MakeFile(const std::string& name, std::size_t bytes, bool nonAscii, bool codePage) {
    fs::path path = BenchFolder() / name;
    if (fs::exists(path)) return path.string();
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    std::size_t written = 0;
    for (int section = 0; written < bytes; ++section) {
        chunk = "[s" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 10; ++key) {
            chunk += "key" + std::to_string(key) + " = ";
            chunk += (section == 0 && key == 0 && nonAscii) ? "caf\xC3\xA9" : "pages\\some\\value.htm";
            chunk += " ; a value of ordinary length\r\n";
        }
        out << chunk;
        written += chunk.size();
    }
    out << "[menu]\r\n";
    for (int key = 0; key < 20; ++key) out << "entry" << key << "=Caption " << key << "\r\n";
    out << "[links]\r\n0=pages\\readme.htm\r\n" << (codePage ? "1=caf\xE9\r\n" : "1=cafe\r\n");
    return path.string();
}

std::string MakeLongLine(const std::string& name, std::size_t lineBytes) {
    fs::path path = BenchFolder() / name;
    if (fs::exists(path)) return path.string();
    std::ofstream out(path, std::ios::binary);
    out << "[s]\r\nlong=";
    std::string block(1 << 20, 'v');
    for (std::size_t done = 0; done < lineBytes; done += block.size()) out << block;
    out << "\r\nafter=1\r\n";
    return path.string();
}

constexpr std::size_t kMB = 1 << 20;

void ReadFirstKey(benchmark::State& state) {
    tovrin::TIniFile ini(MakeFile("plain" + std::to_string(state.range(0)), state.range(0) * kMB, false, false));
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("s0", "key1", ""));
}

void ReadFirstKeyNonAscii(benchmark::State& state) {
    // The answer is found at once, but the rest of the file must still prove UTF-8.
    tovrin::TIniFile ini(MakeFile("utf8-" + std::to_string(state.range(0)), state.range(0) * kMB, true, false));
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("s0", "key0", ""));
}

void ReadLastKey(benchmark::State& state) {
    tovrin::TIniFile ini(MakeFile("plain" + std::to_string(state.range(0)), state.range(0) * kMB, false, false));
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("links", "1", ""));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * kMB);
}

void ReadAbsentKey(benchmark::State& state) {
    tovrin::TIniFile ini(MakeFile("plain" + std::to_string(state.range(0)), state.range(0) * kMB, false, false));
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("nothing", "0", ""));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * kMB);
}

void ReadSectionAtEnd(benchmark::State& state) {
    tovrin::TIniFile ini(MakeFile("plain" + std::to_string(state.range(0)), state.range(0) * kMB, false, false));
    std::vector<std::string> keys;
    for (auto _ : state) {
        ini.ReadSection("menu", keys);
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * kMB);
}

void ReadCodePageFile(benchmark::State& state) {
    // UTF-8 fails at the last line: the whole file is read again through iconv.
    tovrin::TIniFile ini(MakeFile("cp1252-" + std::to_string(state.range(0)), state.range(0) * kMB, false, true));
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("links", "1", ""));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * kMB);
}

void ReadPastLongLine(benchmark::State& state) {
    tovrin::TIniFile ini(MakeLongLine("longline", 3 * kMB));
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("s", state.range(0) ? "after" : "long", ""));
}

BENCHMARK(ReadFirstKey)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFirstKeyNonAscii)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLastKey)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAbsentKey)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSectionAtEnd)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCodePageFile)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPastLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    std::error_code ec;
    fs::remove_all(BenchFolder(), ec);
    return 0;
}
