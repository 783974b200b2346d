// OLE begun on first need, ended with the platform.
#include "platform/win32/ThreadOle.h"

#include <ole2.h>

namespace tovrin::platform::win32 {

namespace {

thread_local bool asked = false;
thread_local bool begun = false;  // this thread's OleInitialize succeeded

}  // namespace

bool UseOle() {
    if (!asked) {
        asked = true;
        begun = SUCCEEDED(OleInitialize(nullptr));
    }
    return begun;
}

void EndOle() {
    if (begun) OleUninitialize();
    asked = false;
    begun = false;
}

}  // namespace tovrin::platform::win32
