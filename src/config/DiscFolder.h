// A disc folder named when the program starts (on its command line, or chosen in the
// system's folder chooser): the folder the program then serves as if it stood in it.
#pragma once

#include <string>

namespace tovrin {

struct DiscFolder {
    // The folder as an absolute path ending in a separator, links followed, so that
    // every way of naming one folder gives the same text; empty when it cannot be opened.
    std::string folder;
    std::string problem;  // why it cannot be opened, a sentence for the user
};

// The folder that a path or a "file:" address names. Named by the user or by a desktop,
// so untrusted: anything that is not an existing folder is refused with its reason.
DiscFolder FindDiscFolder(const std::string& named);

// A name from outside in quotation marks, as text that can be shown: a file name or an
// argument need not be UTF-8.
std::string QuotedName(const std::string& name);

}  // namespace tovrin
