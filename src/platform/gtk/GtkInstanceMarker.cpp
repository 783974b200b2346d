// The per-user instance marker on an abstract Unix socket. The holder accepts a
// request only from a process of its own user, reads a few bytes without ever
// blocking, and knows exactly one request: come forward.
#include "platform/gtk/GtkInstanceMarker.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>

namespace tovrin::platform::gtk {

namespace {

constexpr std::string_view kRequest = "come forward\n";
constexpr std::size_t kMaxPeers = 16;
constexpr guint kPeerTimeoutMs = 2000;
constexpr int kConnectTries = 8;
constexpr int kConnectPauseMs = 40;

// Abstract names live beside every other program's: the prefix, the user id and the
// display keep ours apart; the title keeps its exact case. A title too long for the
// address is replaced by its digest.
sockaddr_un MarkerAddress(const std::string& display, const std::string& title, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = "tovrin-instance." + std::to_string(geteuid()) + "." + display + ".";
    if (name.size() + title.size() + 1 <= sizeof(address.sun_path)) {
        name += title;
    } else {
        gchar* digest =
            g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(title.data()), title.size());
        name += std::string("#") + digest;
        g_free(digest);
    }
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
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
    SocketMarker(int fd, std::function<void()> onBringForward) : fd_(fd), onBringForward_(std::move(onBringForward)) {
        acceptSource_ = g_unix_fd_add(fd_, G_IO_IN, &SocketMarker::OnAcceptable, this);
    }

    ~SocketMarker() override {
        g_source_remove(acceptSource_);
        while (!peers_.empty()) Drop(peers_.front().get());
        close(fd_);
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

    static bool SameUser(int fd) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
        return size == sizeof credentials && credentials.uid == geteuid();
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

    int fd_;
    guint acceptSource_ = 0;
    std::function<void()> onBringForward_;
    std::list<std::unique_ptr<Peer>> peers_;
};

}  // namespace

MarkerResult CreateSocketInstanceMarker(const std::string& display, const std::string& title,
                                        std::function<void()> onBringForward) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return {true, nullptr};
    socklen_t length = 0;
    sockaddr_un address = MarkerAddress(display, title, length);
    // bind is the atomic test: of two simultaneous starts exactly one gets the name.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return {true, nullptr};
    }
    return {false, std::make_unique<SocketMarker>(fd, std::move(onBringForward))};
}

void AskSocketMarkerHolderToComeForward(const std::string& display, const std::string& title) {
    socklen_t length = 0;
    sockaddr_un address = MarkerAddress(display, title, length);
    // The holder may sit between its bind and its listen for a moment: retry briefly.
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        if (attempt > 0) g_usleep(kConnectPauseMs * 1000);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            // The request fits any socket buffer; a full one is not worth waiting for.
            [[maybe_unused]] ssize_t sent = send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            return;
        }
        int error = errno;
        close(fd);
        if (error != ECONNREFUSED && error != EAGAIN) return;
    }
}

}  // namespace tovrin::platform::gtk
