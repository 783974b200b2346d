// libFuzzer target: arbitrary bytes as a metafile, parsed and played onto a raster.
#include "support/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovrin::fuzz::PlayMetafile({data, size});
    return 0;
}
