// Placeholder until the metafile reader lands: every file is rejected.
#include "config/metafile/ReadMetafile.h"

#include "config/Errors.h"

namespace tovrin {

std::shared_ptr<const Graphic> ReadMetafile(std::span<const std::uint8_t>) {
    throw EInvalidGraphic("Metafile is not valid");
}

}  // namespace tovrin
