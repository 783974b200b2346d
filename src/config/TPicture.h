// A picture box's picture: empty, or a decoded bitmap, icon or metafile.
#pragma once

#include <memory>
#include <string>

#include "config/Graphic.h"

namespace tovrin {

class TPicture {
public:
    // Loads the file a composed path names, the reader chosen by its extension; a
    // path without extension empties the picture without touching any file. On
    // failure throws, and the picture keeps what it had.
    void LoadFromFile(const std::string& composedPath);

    bool Empty() const { return !graphic_; }
    platform::Size Size() const { return graphic_ ? graphic_->size() : platform::Size{}; }
    const std::shared_ptr<const Graphic>& GetGraphic() const { return graphic_; }
    void Clear() { graphic_.reset(); }

private:
    std::shared_ptr<const Graphic> graphic_;
};

}  // namespace tovrin
