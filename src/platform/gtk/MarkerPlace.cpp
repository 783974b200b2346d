// The marker's private folder and names.
#include "platform/gtk/MarkerPlace.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tovrin::platform::gtk {

namespace {

std::string Words(int code) { return std::strerror(code); }

// Opens path as a folder that belongs to this user and that nobody else may enter or
// change; -1 otherwise, with why it will not do. A link is not followed.
int OpenPrivateFolder(const std::string& path, std::string& why) {
    if (path.empty() || path.front() != '/') {
        why = "\"" + path + "\" is not an absolute path";
        return -1;
    }
    int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = path + ": " + Words(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        why = path + ": " + Words(errno);
    } else if (status.st_uid != geteuid()) {
        why = path + " belongs to user " + std::to_string(status.st_uid) + ", not to this one";
    } else if ((status.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        why = path + " is open to other users (mode " + mode + ")";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

int OpenFolder(std::string& why) {
    std::string runtimeWhy;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        int fd = OpenPrivateFolder(runtime, runtimeWhy);
        if (fd >= 0) return fd;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    std::string own = base + "/tovrin-" + std::to_string(geteuid());
    // Made by someone else first, it fails the check below.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        why = own + ": " + Words(errno);
    } else {
        int fd = OpenPrivateFolder(own, why);
        if (fd >= 0) return fd;
    }
    if (!runtimeWhy.empty()) why = runtimeWhy + "; " + why;
    return -1;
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

MarkerPlace::MarkerPlace(const std::string& normalisedDisplay, const std::string& title) : folder_(OpenFolder(why_)) {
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
