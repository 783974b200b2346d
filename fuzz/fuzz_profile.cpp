// libFuzzer target: arbitrary bytes as the menu configuration file, read through ReadSection and ReadString.
#include "support/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovrin::fuzz::ReadProfile({data, size});
    return 0;
}
