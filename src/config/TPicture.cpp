// Picture loading: the extension chooses the reader, and only a complete decode replaces the picture.
#include "config/TPicture.h"

#include "config/Errors.h"
#include "config/metafile/ReadMetafile.h"
#include "config/picture/PictureFile.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"

namespace tovrin {

namespace {

// Folds only the ASCII letters A to Z, so "BMP" and "Bmp" both give "bmp"; any other byte,
// including UTF-8 bytes, is kept as it is.
std::string Lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// Each branch assigns graphic_ only after ReadPictureFile and its decoder have both returned, so a
// throw from either leaves the old picture in place; each kind passes its own message for an
// invalid file.
void TPicture::LoadFromFile(const std::string& composedPath) {
    const std::string extension = picture::PictureExtension(composedPath);
    if (extension.empty()) {
        graphic_.reset();
        return;
    }
    const std::string kind = Lowercase(extension);
    if (kind == "bmp") {
        graphic_ = picture::ReadBitmap(picture::ReadPictureFile(composedPath, "Bitmap image is not valid").bytes());
    } else if (kind == "ico") {
        graphic_ = picture::ReadIcon(picture::ReadPictureFile(composedPath, "Icon image is not valid").bytes());
    } else if (kind == "emf" || kind == "wmf") {
        graphic_ = ReadMetafile(picture::ReadPictureFile(composedPath, "Metafile is not valid").bytes());
    } else {
        // The message quotes the extension as written, not lower-cased: a file "a.PNG" reports
        // ".PNG".
        throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    }
}

}  // namespace tovrin
