// OLE on the program's window thread, begun when something first needs it: the page
// view's control, a screen reader's request for the window's accessible object, the
// shell's open. Starting COM is a noticeable part of a start (over 100 ms under Wine
// on a loaded machine), so the first frame never waits for it, and a copy that only
// hands over to a running one never starts it.
#pragma once

namespace tovrin::platform::win32 {

// OLE for the calling thread (a single-threaded apartment); true when it is on.
bool UseOle();

// Ends OLE on the calling thread where UseOle began it; once every COM object of the
// thread has been released.
void EndOle();

}  // namespace tovrin::platform::win32
