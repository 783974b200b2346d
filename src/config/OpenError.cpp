// The open error's text.
#include "config/OpenError.h"

#include <cstring>

#include "config/Errors.h"
#include "config/picture/PictureFile.h"

namespace tovrin {

namespace {

std::string SystemErrorText(int code) {
    std::string text = std::strerror(code);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n' ||
                             text.back() == '.'))
        text.pop_back();
    return text;
}

}  // namespace

void ThrowOpenError(const std::string& composed, int code) { ThrowOpenError(composed, SystemErrorText(code)); }

void ThrowOpenError(const std::string& composed, const std::string& reason) {
    throw EFOpenError("Cannot open file \"" + picture::NormalisedFullPath(composed) + "\". " + reason);
}

}  // namespace tovrin
