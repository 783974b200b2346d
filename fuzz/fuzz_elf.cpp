// libFuzzer target: arbitrary bytes as a Linux program on a disc, read by the checker
// for what it is made for and the glibc it needs.
#include <cstdint>
#include <string>

#include "check/LinuxProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    tovrin::check::ReadLinuxProgram([&file](std::uint64_t offset, std::size_t count) {
        return offset < file.size() ? file.substr(static_cast<std::size_t>(offset), count) : std::string();
    });
    return 0;
}
