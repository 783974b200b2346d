// Which WebKitGTK library the page view opens, and what it needs of it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gtk/WebKitBinding.h"

namespace tovrin::platform::gtk {
namespace {

// OpenFirstWebKit asks the opener for the 4.1 name, then the 4.0 name, and stops at the first that
// opens. It reports each name that failed to the second callback.
TEST(WebKitBinding, OpensTheNewerAbiAndNeverBoth) {
    struct Case {
        std::set<std::string> present;
        std::vector<std::string> tried;
        const char* opened;  // nullptr: none
    } cases[] = {
        {{"libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37"}, {"libwebkit2gtk-4.1.so.0"}, "libwebkit2gtk-4.1.so.0"},
        {{"libwebkit2gtk-4.1.so.0"}, {"libwebkit2gtk-4.1.so.0"}, "libwebkit2gtk-4.1.so.0"},
        {{"libwebkit2gtk-4.0.so.37"}, {"libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37"}, "libwebkit2gtk-4.0.so.37"},
        // Only these two names: neither an unversioned file nor WebKitGTK 6.
        {{"libwebkit2gtk-4.1.so", "libwebkitgtk-6.0.so.4"},
         {"libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37"},
         nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tried, failed;
        // The variable is static so that its address is not null and outlives each lambda; its
        // value is never read.
        static int handle;
        void* library = OpenFirstWebKit(
            [&](const char* name) -> void* {
                tried.push_back(name);
                return c.present.count(name) ? &handle : nullptr;
            },
            [&](const char* name) { failed.push_back(name); });
        EXPECT_EQ(tried, c.tried);
        // Only whether a library was opened is compared, not which handle came back.
        EXPECT_EQ(library != nullptr, c.opened != nullptr);
        if (c.opened) {
            EXPECT_EQ(tried.back(), c.opened);
            // Every name tried before the one that opened counts as failed; the opened name does
            // not.
            EXPECT_EQ(failed, std::vector<std::string>(tried.begin(), tried.end() - 1));
        } else {
            // When nothing opens, every tried name is reported as failed.
            EXPECT_EQ(failed, tried);
        }
    }
}

// BindWebKit asks the predicate for each required function and for both proxy functions. Its
// missing field is empty when all needed functions are found. When neither proxy function exists,
// missing holds the session proxy function's name. When both exist, the session's call is chosen.
TEST(WebKitBinding, NeedsEveryRequiredFunctionAndOneWayToSetTheProxy) {
    constexpr const char* kRequired[] = {"webkit_web_view_new_with_context", "webkit_user_content_manager_add_filter"};
    const std::string session = kSessionProxyFunction, context = kContextProxyFunction;
    struct Case {
        const char* library;
        std::set<std::string> names;
        const char* missing;
        ProxyCall proxy;
    } cases[] = {
        {"2.32 and later: both calls, the session's is used",
         {kRequired[0], kRequired[1], session, context},
         "",
         ProxyCall::Session},
        {"2.32 and later without the deprecated call", {kRequired[0], kRequired[1], session}, "", ProxyCall::Session},
        {"2.28 to 2.30: the context's call", {kRequired[0], kRequired[1], context}, "", ProxyCall::Context},
        {"no way to set the proxy", {kRequired[0], kRequired[1]}, kSessionProxyFunction, ProxyCall::Session},
        {"before content filters (2.24)", {kRequired[0], session, context}, kRequired[1], ProxyCall::Session},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        const WebKitBinding binding = BindWebKit(kRequired, [&](const char* name) { return c.names.count(name) > 0; });
        EXPECT_EQ(binding.missing, c.missing);
        if (binding.missing.empty()) {
            // The proxy choice is checked only for a complete binding; in the failing cases its
            // value is not relied on.
            EXPECT_EQ(binding.proxy, c.proxy);
        }
    }
}

}  // namespace
}  // namespace tovrin::platform::gtk
