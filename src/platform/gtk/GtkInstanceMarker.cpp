// The per-user instance marker: a lock file and a socket in the user's private folder.
// The holder accepts a request only from a process of its own user, reads a few bytes
// without ever blocking, and knows exactly one request: come forward.
#include "platform/gtk/GtkInstanceMarker.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>

#include "platform/DisplayName.h"
#include "platform/gtk/MarkerPlace.h"

namespace tovrin::platform::gtk {

namespace {

constexpr std::string_view kRequest = "come forward\n";
constexpr std::size_t kMaxPeers = 16;
constexpr guint kPeerTimeoutMs = 2000;
constexpr int kConnectPauseMs = 40;
// How long a held lock may go without a listening socket beside it before its holder
// counts as no instance: the holder binds right after it locks, even on a busy machine.
constexpr int kAnswerTries = 50;
constexpr int kRequestTries = 8;

bool SameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return size == sizeof credentials && credentials.uid == geteuid();
}

// A connection to the marker's socket whose listener is of this user; -1 otherwise,
// with busy set when the listener is there but its queue is full.
int ConnectToHolder(const MarkerPlace& place, bool& busy) {
    busy = false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t length = 0;
    sockaddr_un address = place.socketAddress(length);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        busy = errno == EAGAIN;
        close(fd);
        return -1;
    }
    if (!SameUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

class SocketMarker;

struct Peer {
    SocketMarker* marker = nullptr;
    int fd = -1;
    guint readSource = 0;
    guint timeoutSource = 0;
    std::string received;
};

class SocketMarker : public InstanceMarker {
public:
    SocketMarker(int lock, int folder, std::string socketName, int fd, std::function<void()> onBringForward)
        : lock_(lock),
          folder_(folder),
          socketName_(std::move(socketName)),
          fd_(fd),
          onBringForward_(std::move(onBringForward)) {
        acceptSource_ = g_unix_fd_add(fd_, G_IO_IN, &SocketMarker::OnAcceptable, this);
    }

    ~SocketMarker() override {
        g_source_remove(acceptSource_);
        while (!peers_.empty()) Drop(peers_.front().get());
        close(fd_);
        // The socket goes while the lock is still held, so it never removes a successor's.
        unlinkat(folder_, socketName_.c_str(), 0);
        close(folder_);
        close(lock_);
    }

private:
    static gboolean OnAcceptable(gint, GIOCondition, gpointer data) {
        static_cast<SocketMarker*>(data)->AcceptWaiting();
        return G_SOURCE_CONTINUE;
    }

    void AcceptWaiting() {
        for (;;) {
            int peer = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (peer < 0) return;
            if (peers_.size() >= kMaxPeers || !SameUser(peer)) {
                close(peer);
                continue;
            }
            auto p = std::make_unique<Peer>();
            p->marker = this;
            p->fd = peer;
            p->readSource = g_unix_fd_add(peer, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                          &SocketMarker::OnReadable, p.get());
            p->timeoutSource = g_timeout_add(kPeerTimeoutMs, &SocketMarker::OnPeerTimeout, p.get());
            peers_.push_back(std::move(p));
        }
    }

    static gboolean OnReadable(gint, GIOCondition, gpointer data) {
        auto* peer = static_cast<Peer*>(data);
        peer->marker->Read(peer);
        return G_SOURCE_CONTINUE;  // Read removes the source itself when it is done
    }

    static gboolean OnPeerTimeout(gpointer data) {
        auto* peer = static_cast<Peer*>(data);
        peer->timeoutSource = 0;
        peer->marker->Drop(peer);
        return G_SOURCE_REMOVE;
    }

    // Reads no more than the request still lacks; anything else ends the talk.
    void Read(Peer* peer) {
        char buffer[kRequest.size()];
        ssize_t n = recv(peer->fd, buffer, kRequest.size() - peer->received.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) return Drop(peer);
        peer->received.append(buffer, static_cast<std::size_t>(n));
        if (kRequest.substr(0, peer->received.size()) != peer->received) return Drop(peer);
        if (peer->received.size() < kRequest.size()) return;
        Drop(peer);
        ComeForward();
    }

    void ComeForward() {
        // Never let a C++ failure unwind through the GLib dispatch.
        try {
            if (onBringForward_) onBringForward_();
        } catch (...) {}
    }

    void Drop(Peer* peer) {
        if (peer->readSource) g_source_remove(peer->readSource);
        if (peer->timeoutSource) g_source_remove(peer->timeoutSource);
        close(peer->fd);
        peers_.remove_if([peer](const std::unique_ptr<Peer>& p) { return p.get() == peer; });
    }

    int lock_;
    int folder_;
    std::string socketName_;
    int fd_;
    guint acceptSource_ = 0;
    std::function<void()> onBringForward_;
    std::list<std::unique_ptr<Peer>> peers_;
};

// Takes the lock; -1 when another process holds it, or when it cannot be had at all,
// then with why.
int TakeLock(const MarkerPlace& place, std::string& why) {
    int fd = openat(place.folder(), place.lockName().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = place.lockName() + ": " + std::strerror(errno);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) why = place.lockName() + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

// Opens the socket for the lock's holder: a socket left by a holder that died goes
// first. -1, with why, when it cannot listen.
int Listen(const MarkerPlace& place, std::string& why) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    unlinkat(place.folder(), place.socketName().c_str(), 0);
    socklen_t length = 0;
    sockaddr_un address = place.socketAddress(length);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, SOMAXCONN) != 0) {
        why = place.socketName() + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

MarkerResult CreateSocketInstanceMarker(const std::string& display, const std::string& title,
                                        std::function<void()> onBringForward) {
    MarkerPlace place(NormalisedDisplay(display), title);
    if (!place.ok()) return MarkerResult::Unavailable("no private folder: " + place.why());
    for (int attempt = 0; attempt < kAnswerTries; ++attempt) {
        if (attempt > 0) g_usleep(kConnectPauseMs * 1000);
        std::string why;
        int lock = TakeLock(place, why);
        if (!why.empty()) return MarkerResult::Unavailable(why);
        if (lock >= 0) {
            int fd = Listen(place, why);
            if (fd < 0) {
                close(lock);
                return MarkerResult::Unavailable(why);
            }
            int folder = fcntl(place.folder(), F_DUPFD_CLOEXEC, 0);
            return MarkerResult::Ours(
                std::make_unique<SocketMarker>(lock, folder, place.socketName(), fd, std::move(onBringForward)));
        }
        // Held: it is an instance when it answers as one of this user. A full queue
        // is a listener too, busy with its start; only this user can put one here.
        bool busy = false;
        int holder = ConnectToHolder(place, busy);
        if (holder >= 0) close(holder);
        if (holder >= 0 || busy) return MarkerResult::AnotherInstance();
    }
    return MarkerResult::Unavailable(place.lockName() +
                                     " is held by a process that does not answer as an instance of this user");
}

void AskSocketMarkerHolderToComeForward(const std::string& display, const std::string& title) {
    MarkerPlace place(NormalisedDisplay(display), title);
    if (!place.ok()) return;
    for (int attempt = 0; attempt < kRequestTries; ++attempt) {
        if (attempt > 0) g_usleep(kConnectPauseMs * 1000);
        bool busy = false;
        int fd = ConnectToHolder(place, busy);
        if (fd < 0) continue;
        // The request fits any socket buffer; a full one is not worth waiting for.
        [[maybe_unused]] ssize_t sent = send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(fd);
        return;
    }
}

}  // namespace tovrin::platform::gtk
