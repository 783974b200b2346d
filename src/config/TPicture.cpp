// Placeholder picture loading until the readers land: every load empties the picture.
#include "config/TPicture.h"

namespace tovrin {

void TPicture::LoadFromFile(const std::string&) { graphic_.reset(); }

}  // namespace tovrin
