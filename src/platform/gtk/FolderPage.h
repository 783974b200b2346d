// The page the view shows for a folder, as a browser lists one: its entries in name
// order, each a link, sub-folders marked by a closing "/".
#pragma once

#include <string>
#include <vector>

namespace tovrin::platform::gtk {

struct FolderEntry {
    std::string name;  // the bytes of the name, as the folder holds it
    bool isFolder = false;
};

// At most this many entries are listed; of a folder with more, only that many.
inline constexpr std::size_t kMostListedEntries = 5000;

// The listing of a folder: address is the folder's own (its links are relative to it,
// with or without a closing "/"), shownPath the folder's path for the heading.
std::string folderPage(const std::string& address, const std::string& shownPath, std::vector<FolderEntry> entries);

}  // namespace tovrin::platform::gtk
