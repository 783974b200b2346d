// The program's modal message boxes on GTK: error box, notice box, last-resort report.
#pragma once

#include <string>

namespace tovrin::platform::gtk {

enum class BoxKind { Error, Notice, LastResort };

struct BoxContent {
    BoxKind kind;
    std::string caption;
    std::string text;
};

// Shows the box modal to the whole program and returns when the user has closed it,
// or as soon as quitPosted turns true (the box then ends as if cancelled).
void RunBox(const BoxContent& box, const bool& quitPosted);

// Ends any mouse capture of the program's windows first, telling the capturing
// window that it lost it, so the box gets the mouse.
void ReleaseMouseCapture();

// Brings the innermost box that RunBox shows now to the front; nothing when none is open.
void RaiseOpenBox();

}  // namespace tovrin::platform::gtk
