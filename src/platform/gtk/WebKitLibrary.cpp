// The webkit_* functions of the backend, each passing the call on to the library,
// which is opened and resolved as a whole on the first call or LoadWebKit().
#include "platform/gtk/WebKitLibrary.h"

#include <dlfcn.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gtk/WebKitBinding.h"

// Every function the backend calls directly: result, name, parameters, arguments.
// A webkit_* call missing here shows up as an undefined reference when the program is
// linked. Each is in every release from 2.28 on, in both ABIs.
#define TOVRIN_WEBKIT_FUNCTIONS(X)                                                                                     \
    X(GType, webkit_web_view_get_type, (void), ())                                                                     \
    X(GtkWidget*, webkit_web_view_new, (void), ())                                                                     \
    X(GtkWidget*, webkit_web_view_new_with_context, (WebKitWebContext * context), (context))                           \
    X(void, webkit_web_view_load_uri, (WebKitWebView * view, const gchar* uri), (view, uri))                           \
    X(WebKitWebContext*, webkit_web_context_new_ephemeral, (void), ())                                                 \
    X(GType, webkit_policy_decision_get_type, (void), ())                                                              \
    X(void, webkit_policy_decision_ignore, (WebKitPolicyDecision * decision), (decision))                              \
    X(GType, webkit_response_policy_decision_get_type, (void), ())                                                     \
    X(gboolean, webkit_response_policy_decision_is_mime_type_supported, (WebKitResponsePolicyDecision * decision),     \
      (decision))                                                                                                      \
    X(GType, webkit_navigation_policy_decision_get_type, (void), ())                                                   \
    X(WebKitNavigationAction*, webkit_navigation_policy_decision_get_navigation_action,                                \
      (WebKitNavigationPolicyDecision * decision), (decision))                                                         \
    X(WebKitURIRequest*, webkit_navigation_action_get_request, (WebKitNavigationAction * action), (action))            \
    X(gboolean, webkit_navigation_action_is_user_gesture, (WebKitNavigationAction * action), (action))                 \
    X(const gchar*, webkit_uri_request_get_uri, (WebKitURIRequest * request), (request))                               \
    X(void, webkit_download_cancel, (WebKitDownload * download), (download))                                           \
    X(GQuark, webkit_network_error_quark, (void), ())                                                                  \
    X(GQuark, webkit_policy_error_quark, (void), ())                                                                   \
    X(WebKitSettings*, webkit_web_view_get_settings, (WebKitWebView * view), (view))                                   \
    X(void, webkit_settings_set_enable_fullscreen, (WebKitSettings * settings, gboolean enabled), (settings, enabled)) \
    X(void, webkit_file_chooser_request_cancel, (WebKitFileChooserRequest * request), (request))                       \
    X(void, webkit_permission_request_deny, (WebKitPermissionRequest * request), (request))                            \
    X(const gchar*, webkit_web_view_get_uri, (WebKitWebView * view), (view))                                           \
    X(void, webkit_web_context_register_uri_scheme,                                                                    \
      (WebKitWebContext * context, const gchar* scheme, WebKitURISchemeRequestCallback callback, gpointer data,        \
       GDestroyNotify destroy),                                                                                        \
      (context, scheme, callback, data, destroy))                                                                      \
    X(const gchar*, webkit_uri_scheme_request_get_uri, (WebKitURISchemeRequest * request), (request))                  \
    X(WebKitWebView*, webkit_uri_scheme_request_get_web_view, (WebKitURISchemeRequest * request), (request))           \
    X(void, webkit_uri_scheme_request_finish,                                                                          \
      (WebKitURISchemeRequest * request, GInputStream * stream, gint64 length, const gchar* type),                     \
      (request, stream, length, type))                                                                                 \
    X(void, webkit_uri_scheme_request_finish_error, (WebKitURISchemeRequest * request, GError * error),                \
      (request, error))                                                                                                \
    X(WebKitUserContentFilterStore*, webkit_user_content_filter_store_new, (const gchar* path), (path))                \
    X(void, webkit_user_content_filter_store_save,                                                                     \
      (WebKitUserContentFilterStore * store, const gchar* identifier, GBytes* source, GCancellable* cancellable,       \
       GAsyncReadyCallback callback, gpointer data),                                                                   \
      (store, identifier, source, cancellable, callback, data))                                                        \
    X(WebKitUserContentFilter*, webkit_user_content_filter_store_save_finish,                                          \
      (WebKitUserContentFilterStore * store, GAsyncResult * result, GError * *error), (store, result, error))          \
    X(void, webkit_user_content_filter_unref, (WebKitUserContentFilter * filter), (filter))                            \
    X(WebKitUserContentManager*, webkit_web_view_get_user_content_manager, (WebKitWebView * view), (view))             \
    X(WebKitNetworkProxySettings*, webkit_network_proxy_settings_new,                                                  \
      (const gchar* proxy, const gchar* const* ignore), (proxy, ignore))                                               \
    X(void, webkit_network_proxy_settings_free, (WebKitNetworkProxySettings * settings), (settings))                   \
    X(WebKitWebsiteDataManager*, webkit_web_context_get_website_data_manager, (WebKitWebContext * context), (context)) \
    X(void, webkit_user_content_manager_add_filter,                                                                    \
      (WebKitUserContentManager * manager, WebKitUserContentFilter * filter), (manager, filter))

namespace tovrin::platform::gtk {

namespace {

// One pointer per function in the list, named as the webkit function itself and null until Load()
// fills them; of the two proxy pointers only one is set.
struct Functions {
// Expands each entry to a pointer field, e.g. GType (*webkit_web_view_get_type)(void) = nullptr;.
#define TOVRIN_WEBKIT_POINTER(result, name, parameters, arguments) result(*name) parameters = nullptr;
    TOVRIN_WEBKIT_FUNCTIONS(TOVRIN_WEBKIT_POINTER)
#undef TOVRIN_WEBKIT_POINTER
    // The proxy is set by whichever of the two calls the library has; both take the
    // same arguments after the object they set it on.
    void (*sessionProxy)(WebKitWebsiteDataManager*, WebKitNetworkProxyMode, WebKitNetworkProxySettings*) = nullptr;
    void (*contextProxy)(WebKitWebContext*, WebKitNetworkProxyMode, WebKitNetworkProxySettings*) = nullptr;
};

// The names of all listed functions as strings, in list order; BindWebKit refuses the library if
// it lacks any one of them, before any pointer is taken.
constexpr const char* kRequired[] = {
#define TOVRIN_WEBKIT_NAME(result, name, parameters, arguments) #name,
    TOVRIN_WEBKIT_FUNCTIONS(TOVRIN_WEBKIT_NAME)
#undef TOVRIN_WEBKIT_NAME
};

// NotTried until the first Load(); after that it is Loaded or Missing for the rest of the run, so
// a failed load is never tried again.
enum class State { NotTried, Loaded, Missing };

// Shared by Load(), Loaded(), LoadWebKit(), SetNetworkProxy() and every forwarding function below.
State state = State::NotTried;
Functions functions;

template <typename Function>
Function Resolve(void* library, const char* name) {
    // Yields null for a name the library lacks; Load() calls it only after BindWebKit has seen the
    // names resolve.
    return reinterpret_cast<Function>(dlsym(library, name));
}

State Load() {
    // Only the main thread calls into the page view, so no lock.
    if (state != State::NotTried) return state;
    // Set before anything can fail, so each early return below leaves Missing behind and later
    // calls return at once without a second dlopen or a second message.
    state = State::Missing;
    const char* opened = nullptr;
    std::string reasons;
    void* library = OpenFirstWebKit(
        [&](const char* name) {
            // Holds the name last handed to open(); as OpenFirstWebKit stops at the first success,
            // it is the name of the library that opened whenever library is non-null.
            opened = name;
            // RTLD_NOW makes dlopen resolve the library's own undefined symbols before it returns,
            // so a broken install fails here; RTLD_LOCAL keeps its symbols out of the lookup for
            // libraries loaded later.
            return dlopen(name, RTLD_NOW | RTLD_LOCAL);
        },
        [&](const char*) { reasons += std::string(reasons.empty() ? "" : "; ") + dlerror(); });
    if (!library) {
        // One line on stderr with every reason, and state stays Missing.
        std::fprintf(stderr, "The page view is not available: %s\n", reasons.c_str());
        return state;
    }
    // From here on the library stays loaded for the rest of the run, whatever it lacks:
    // unloading WebKit is not supported, and the other ABI must not join it.
    const WebKitBinding binding =
        BindWebKit(kRequired, [&](const char* name) { return dlsym(library, name) != nullptr; });
    if (!binding.missing.empty()) {
        // Reports the library's name and the first function it lacks, or the session proxy call
        // when it has neither proxy call.
        std::fprintf(stderr, "The page view is not available: %s lacks %s\n", opened, binding.missing.c_str());
        return state;
    }
    // Filled in a local copy and stored in functions only once complete, so functions stays
    // all-null unless state becomes Loaded.
    Functions found;
// Each entry becomes found.name = Resolve<result(*) parameters>(library, "name");, the pointer
// type taken from the same entry as the field.
#define TOVRIN_WEBKIT_RESOLVE(result, name, parameters, arguments) \
    found.name = Resolve<result(*) parameters>(library, #name);
    TOVRIN_WEBKIT_FUNCTIONS(TOVRIN_WEBKIT_RESOLVE)
#undef TOVRIN_WEBKIT_RESOLVE
    if (binding.proxy == ProxyCall::Session)
        found.sessionProxy = Resolve<decltype(found.sessionProxy)>(library, kSessionProxyFunction);
    else found.contextProxy = Resolve<decltype(found.contextProxy)>(library, kContextProxyFunction);
    // Only the proxy pointer BindWebKit chose was resolved; the other stays null, which
    // SetNetworkProxy uses to pick its path.
    functions = found;
    // Assigns Loaded and returns it in one step.
    return state = State::Loaded;
}

// The functions for a call: reaching one without the library is a fault of the caller,
// which asks LoadWebKit() first.
const Functions& Loaded() {
    // On the first call this is also what opens the library; when loading fails it stops the
    // program rather than calling through a null pointer.
    if (Load() != State::Loaded) {
        std::fprintf(stderr, "WebKitGTK was called without being loaded\n");
        std::abort();
    }
    return functions;
}

}  // namespace

// True only for Loaded; after a failure every later call returns false without trying again.
bool LoadWebKit() { return Load() == State::Loaded; }

void SetNetworkProxy(WebKitWebContext* context, WebKitNetworkProxyMode mode, WebKitNetworkProxySettings* settings) {
    const Functions& f = Loaded();
    // The session path first gets the context's website data manager through the resolved getter
    // and sets the proxy on it; otherwise the context itself takes the same mode and settings.
    if (f.sessionProxy) f.sessionProxy(f.webkit_web_context_get_website_data_manager(context), mode, settings);
    else f.contextProxy(context, mode, settings);
}

}  // namespace tovrin::platform::gtk

extern "C" {
// Defines, with C linkage, a function under each webkit name and signature that forwards its
// arguments to the resolved pointer, e.g. webkit_web_view_load_uri(view, uri) calls
// Loaded().webkit_web_view_load_uri(view, uri); the backend's direct calls link against these.
#define TOVRIN_WEBKIT_THUNK(result, name, parameters, arguments) \
    result name parameters { return tovrin::platform::gtk::Loaded().name arguments; }
TOVRIN_WEBKIT_FUNCTIONS(TOVRIN_WEBKIT_THUNK)
#undef TOVRIN_WEBKIT_THUNK
}
