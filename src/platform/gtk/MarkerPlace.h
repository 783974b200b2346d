// Where the instance marker lives: a folder only the user can enter, and the names of
// the marker's lock and socket in it.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace tovrin::platform::gtk {

class MarkerPlace {
public:
    // The folder: $XDG_RUNTIME_DIR when it is the user's own and closed to others,
    // else "tovrin-<uid>" in $TMPDIR (or /tmp), made with mode 0700 and checked the
    // same way. ok() is false when neither will do, and why() says what was wrong.
    MarkerPlace(const std::string& normalisedDisplay, const std::string& title);
    ~MarkerPlace();
    MarkerPlace(const MarkerPlace&) = delete;
    MarkerPlace& operator=(const MarkerPlace&) = delete;

    bool ok() const { return folder_ >= 0; }
    const std::string& why() const { return why_; }
    int folder() const { return folder_; }
    const std::string& lockName() const { return lockName_; }
    const std::string& socketName() const { return socketName_; }
    // The socket's address, through the open folder, so its path is short and cannot
    // be switched for another folder after the check.
    sockaddr_un socketAddress(socklen_t& length) const;

private:
    std::string why_;
    int folder_ = -1;
    std::string lockName_;
    std::string socketName_;
};

}  // namespace tovrin::platform::gtk
