// The desktop's own folder chooser, asked for one folder on this computer.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Modal; returns when the chooser is closed.
FolderChoice ChooseFolder(const std::string& title);

}  // namespace tovrin::platform::gtk
