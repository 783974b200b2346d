// libFuzzer target: arbitrary bytes as the menu configuration file, read through ReadSection and
// ReadString, one question an input.
#include "support/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovrin::fuzz::ReadProfileQuestion({data, size});
    return 0;
}
