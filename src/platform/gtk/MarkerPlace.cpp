// The marker's private folder and names.
#include "platform/gtk/MarkerPlace.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tovrin::platform::gtk {

namespace {

// Opens path as a folder that belongs to this user and that nobody else may enter or
// change; -1 otherwise. A link is not followed.
int OpenPrivateFolder(const std::string& path) {
    if (path.empty() || path.front() != '/') return -1;
    int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int OpenFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        int fd = OpenPrivateFolder(runtime);
        if (fd >= 0) return fd;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    std::string own = base + "/tovrin-" + std::to_string(geteuid());
    ::mkdir(own.c_str(), 0700);  // made by someone else first, it fails the check below
    return OpenPrivateFolder(own);
}

// The file name part: the display and the title, with "/" kept out; a name too long
// for a socket address is replaced by its digest.
std::string MarkerName(const std::string& display, const std::string& title) {
    std::string name = "tovrin-instance." + display + "." + title;
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.size() > 72) {
        const std::string both = display + "\n" + title;
        gchar* digest =
            g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(both.data()), both.size());
        name = "tovrin-instance." + std::string(digest).substr(0, 32);
        g_free(digest);
    }
    return name;
}

}  // namespace

MarkerPlace::MarkerPlace(const std::string& normalisedDisplay, const std::string& title) : folder_(OpenFolder()) {
    const std::string name = MarkerName(normalisedDisplay, title);
    lockName_ = name + ".lock";
    socketName_ = name + ".socket";
}

MarkerPlace::~MarkerPlace() {
    if (folder_ >= 0) ::close(folder_);
}

sockaddr_un MarkerPlace::socketAddress(socklen_t& length) const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most 87 bytes with the name's limit above: it always fits.
    const std::string path = "/proc/self/fd/" + std::to_string(folder_) + "/" + socketName_;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return address;
}

}  // namespace tovrin::platform::gtk
