// The open error's text.
#include "config/OpenError.h"

#include "config/Errors.h"
#include "config/picture/PictureFile.h"

namespace tovrin {

void ThrowOpenError(const std::string& composed, const std::string& reason) {
    // The reason follows ". " unchanged, so an empty reason leaves the text ending in ". ".
    throw EFOpenError("Cannot open file \"" + picture::NormalisedFullPath(composed) + "\". " + reason);
}

}  // namespace tovrin
