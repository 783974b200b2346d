// Disc images where libisofs is not at hand (the Windows checker): none is written.
#include "check/DiscImage.h"

namespace tovrin::check {

std::string WriteDiscImage(const std::string&, const std::string&, const std::string&) {
    return "this tovrin-check writes no disc images: write them with tovrin-check on Linux, or with any tool that "
           "writes ISO 9660 with Joliet";
}

}  // namespace tovrin::check
