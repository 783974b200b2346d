// Which WebKitGTK library the page view opens and how it uses what that library has.
#include "platform/gtk/WebKitBinding.h"

namespace tovrin::platform::gtk {

// Stops at the first non-null result; failed() is called only for the names tried before it, so if
// the 4.1 library opens, the 4.0 one is never tried.
void* OpenFirstWebKit(const std::function<void*(const char*)>& open, const std::function<void(const char*)>& failed) {
    for (const char* name : kWebKitLibraries) {
        if (void* library = open(name)) return library;
        failed(name);
    }
    return nullptr;
}

WebKitBinding BindWebKit(std::span<const char* const> required, const std::function<bool(const char*)>& resolves) {
    WebKitBinding binding;
    // Checks the required names first, in order, and returns at the first one that does not
    // resolve, leaving proxy at its default.
    for (const char* name : required)
        if (!resolves(name)) {
            binding.missing = name;
            return binding;
        }
    // The session call is preferred; when neither resolves, missing names the session call.
    if (resolves(kSessionProxyFunction)) binding.proxy = ProxyCall::Session;
    else if (resolves(kContextProxyFunction)) binding.proxy = ProxyCall::Context;
    else binding.missing = kSessionProxyFunction;
    return binding;
}

}  // namespace tovrin::platform::gtk
