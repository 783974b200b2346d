// The reader behind the page view's own scheme.
#include "platform/gtk/PageReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/gtk/FolderPage.h"
#include "platform/gtk/PageAddress.h"

namespace tovrin::platform::gtk {

namespace {

constexpr const char* kEventsKey = "tovrin-page-reader-events";

// Larger files are answered as missing: the view would hold all of it in memory.
constexpr off_t kLargestFile = off_t{256} << 20;

// The same answer for a file that is missing, refused or unreadable.
void NotFound(WebKitURISchemeRequest* request) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "File not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// The path the open file really is, whatever became of the name it was opened by.
std::string OpenedPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The MIME type by the name and the first bytes, as a file address would get it.
std::string MimeType(int fd, const std::string& path) {
    char sample[4096];
    const ssize_t got = pread(fd, sample, sizeof sample, 0);
    gchar* type = g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(sample),
                                       got > 0 ? static_cast<gsize>(got) : 0, nullptr);
    gchar* mime = g_content_type_get_mime_type(type);
    std::string result = mime ? mime : "application/octet-stream";
    g_free(mime);
    g_free(type);
    return result;
}

void AnswerFile(WebKitURISchemeRequest* request, int fd, const std::string& path, off_t size) {
    const std::string mime = MimeType(fd, path);
    // Read by WebKit as it needs it, off the main thread; the stream closes the file.
    GInputStream* stream = g_unix_input_stream_new(fd, TRUE);
    webkit_uri_scheme_request_finish(request, stream, size, mime.c_str());
    g_object_unref(stream);
}

void AnswerFolder(WebKitURISchemeRequest* request, int fd, const std::string& path) {
    std::vector<FolderEntry> entries;
    if (DIR* folder = fdopendir(fd)) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat status {};
            const bool isFolder = fstatat(dirfd(folder), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
            entries.push_back({name, isFolder});
            // A huge folder is not read whole.
            if (entries.size() >= kMostListedEntries) break;
        }
        closedir(folder);
    } else {
        close(fd);
    }
    const std::string page = folderPage(webkit_uri_scheme_request_get_uri(request), path, std::move(entries));
    GInputStream* stream = g_memory_input_stream_new_from_data(g_strdup(page.c_str()), page.size(), g_free);
    webkit_uri_scheme_request_finish(request, stream, page.size(), "text/html");
    g_object_unref(stream);
}

void Answer(WebKitURISchemeRequest* request, gpointer) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    auto* events = view ? static_cast<WebViewEvents*>(g_object_get_data(G_OBJECT(view), kEventsKey)) : nullptr;
    const std::string path = pathOfAddress(webkit_uri_scheme_request_get_uri(request));
    // Asked before anything is opened, so nothing outside is even touched (a device,
    // a pipe), and again of the file opened, in case a link changed in between.
    if (!events || path.empty() || !events->pageMayRead(path)) return NotFound(request);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return NotFound(request);
    struct stat status {};
    const bool readable = fstat(fd, &status) == 0 && events->pageMayRead(OpenedPath(fd));
    if (readable && S_ISREG(status.st_mode) && status.st_size <= kLargestFile) {
        // Back to blocking reads: WebKit reads the stream on a thread of its own.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return AnswerFile(request, fd, path, status.st_size);
    }
    if (readable && S_ISDIR(status.st_mode)) return AnswerFolder(request, fd, path);
    close(fd);
    NotFound(request);
}

}  // namespace

void RegisterPageReader(WebKitWebContext* context) {
    webkit_web_context_register_uri_scheme(context, kPageScheme, &Answer, nullptr, nullptr);
}

void SetPageReaderEvents(WebKitWebView* view, WebViewEvents* events) {
    g_object_set_data(G_OBJECT(view), kEventsKey, events);
}

}  // namespace tovrin::platform::gtk
