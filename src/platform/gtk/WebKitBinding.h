// Which WebKitGTK library the page view opens and how it uses what that library has.
// Kept apart from the loader so that the choice is plain code over names, without
// WebKit itself.
//
// Two ABIs are in use: 4.1 (libsoup 3) and 4.0 (libsoup 2). Both come from the same
// sources and have the same functions. Only one may ever be opened in a process, as
// the two libsoups cannot live side by side.
//
// The oldest release the page view is made for is 2.28, the one the first desktops of
// 2020 shipped. Every function it needs from that release on must be there; the one it
// uses from a later release (setting a session's proxy, 2.32) has an older form (the
// context's, from 2.16 on) that does the same, and one of the two must be there.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace tovrin::platform::gtk {

// The libraries in the order they are tried: the first one that opens is the only
// one opened.
inline constexpr const char* kWebKitLibraries[] = {"libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37"};

// Opens the first of kWebKitLibraries that open() opens and returns what it gave;
// nullptr when none opens. failed() hears of each one that did not open.
void* OpenFirstWebKit(const std::function<void*(const char* name)>& open,
                      const std::function<void(const char* name)>& failed);

// Where the page view sets the proxy that all of its own connections go to.
enum class ProxyCall {
    Session,  // webkit_website_data_manager_set_network_proxy_settings (2.32 on)
    Context,  // webkit_web_context_set_network_proxy_settings (2.16 on, later deprecated)
};

inline constexpr const char* kSessionProxyFunction = "webkit_website_data_manager_set_network_proxy_settings";
inline constexpr const char* kContextProxyFunction = "webkit_web_context_set_network_proxy_settings";

// What one library offers the page view.
struct WebKitBinding {
    // The first function the page view cannot do without that the library lacks;
    // empty when it has them all. A page view without one of them stays empty.
    std::string missing;
    ProxyCall proxy = ProxyCall::Session;
};

// Decides from the names the library resolves: every required one, and one of the
// two proxy calls, the session's when both are there.
WebKitBinding BindWebKit(std::span<const char* const> required, const std::function<bool(const char* name)>& resolves);

}  // namespace tovrin::platform::gtk
