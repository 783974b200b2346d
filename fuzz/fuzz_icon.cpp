// libFuzzer target: arbitrary bytes as an .ico picture, loaded and drawn.
#include "support/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovrin::fuzz::LoadIcon({data, size});
    return 0;
}
