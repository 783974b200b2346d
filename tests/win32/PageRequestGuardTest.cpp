// The page view's request guard, through the system's own URL monikers (urlmon) as the
// WebBrowser control uses them: while it lives a web address never reaches a server
// (which the same request does without it, so the test can see a request), and a file
// is read only where the view's events allow it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>
#include <urlmon.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/PageRequestGuard.h"
#include "platform/win32/WideText.h"
#include "support/TempFolder.h"

namespace tovrin::test {
namespace {

using platform::win32::kFileRequestRefused;
using platform::win32::kWebRequestRefused;
using platform::win32::LocalFileOf;
using platform::win32::Narrow;
using platform::win32::PageRequestGuard;
using platform::win32::Widen;

// A server on 127.0.0.1 that counts the connections made to it and answers each with a
// small page nobody may keep. It stops by itself after two minutes at most.
class RecordingServer {
public:
    RecordingServer() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
        started_ = true;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = 0;
        int size = sizeof at;
        if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RecordingServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        if (started_) WSACleanup();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(listener_, &ready);
            timeval wait{0, 50 * 1000};
            if (select(0, &ready, nullptr, nullptr, &wait) != 1) continue;
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) continue;
            ++connections_;
            answer(client);
            closesocket(client);
        }
    }
    // Reads what the client sends first (a request's head, or a secure connection's
    // greeting) for a second at most, then answers in plain HTTP and closes; a client
    // that waits to be greeted is told the service is not available.
    static void answer(SOCKET client) {
        DWORD timeout = 1000;
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        std::string head;
        char buffer[1024];
        while (head.size() < 8192 && head.find("\r\n\r\n") == std::string::npos) {
            const int got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string reply = head.empty() ? "421 Not available.\r\n"
                                               : "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n"
                                                 "Cache-Control: no-store\r\nConnection: close\r\n\r\nserved";
        send(client, reply.data(), static_cast<int>(reply.size()), 0);
        shutdown(client, SD_SEND);
    }

    bool started_ = false;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// What the view's events answer: files in the allowed list may be read.
class Events : public platform::WebViewEvents {
public:
    bool pageNavigates(const std::string&) override { return true; }
    bool pageMayRead(const std::string& path) override {
        asked.push_back(path);
        for (const auto& file : allowed)
            if (file == path) return true;
        return false;
    }
    std::vector<std::string> allowed;
    std::vector<std::string> asked;
};

struct Fetched {
    HRESULT result = E_FAIL;
    std::string body;
};

// The address fetched as the control fetches: through a URL moniker, to its end.
Fetched Fetch(const std::string& address) {
    Fetched fetched;
    IStream* stream = nullptr;
    fetched.result = URLOpenBlockingStreamW(nullptr, Widen(address).c_str(), &stream, 0, nullptr);
    if (FAILED(fetched.result) || !stream) return fetched;
    char buffer[256];
    ULONG read = 0;
    while (fetched.body.size() < 4096 && SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
        fetched.body.append(buffer, read);
    stream->Release();
    return fetched;
}

// An address no earlier run has fetched, so no cache can answer for the server.
std::string FreshAddress(const std::string& scheme, int port, const std::string& name) {
    static int count = 0;
    return scheme + "://127.0.0.1:" + std::to_string(port) + "/" + name + "-" + std::to_string(GetTickCount()) + "-" +
           std::to_string(++count);
}

class PageRequestGuardTest : public testing::Test {
protected:
    void SetUp() override { comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    void TearDown() override {
        if (comStarted_) CoUninitialize();
    }

private:
    bool comStarted_ = false;
};

TEST_F(PageRequestGuardTest, WebAddressesNeverReachAServerWhileItLives) {
    RecordingServer server;
    ASSERT_NE(server.port(), 0);
    Events events;
    // Without the guard urlmon's own handlers connect for these. (Wine's FTP handler
    // never ends a request whose server refuses it, so FTP shows only the guard's answer:
    // urlmon asks one handler for a request, and the answer is the guard's.)
    const std::vector<std::string> connecting = {"http", "https"};
    {
        PageRequestGuard guard(events);
        ASSERT_TRUE(guard.active());
        for (const std::string scheme : {"http", "https", "ftp", "gopher", "ws", "wss"}) {
            const Fetched fetched = Fetch(FreshAddress(scheme, server.port(), "guarded"));
            EXPECT_EQ(fetched.result, kWebRequestRefused) << scheme;
            EXPECT_EQ(fetched.body, "") << scheme;
        }
        EXPECT_TRUE(events.asked.empty()) << "a web address is no file to ask about";
    }
    EXPECT_EQ(server.connections(), 0);

    // Without the guard the same requests reach the server: it would have seen them.
    for (const std::string& scheme : connecting) {
        const int before = server.connections();
        const Fetched fetched = Fetch(FreshAddress(scheme, server.port(), "unguarded"));
        EXPECT_NE(fetched.result, kWebRequestRefused) << scheme;
        EXPECT_GT(server.connections(), before) << scheme;
        if (scheme == "http") {
            EXPECT_EQ(fetched.body, "served");
        }
    }
}

TEST_F(PageRequestGuardTest, FilesAreReadOnlyWhereTheViewsEventsAllow) {
    TempFolder folder;
    const std::string inside = folder.write("page.htm", "<p>on the disc</p>");
    const std::string outside = folder.write("secret.txt", "not on the disc");
    auto address = [](const std::string& path) { return "file:///" + path; };
    Events events;
    events.allowed = {inside};
    {
        PageRequestGuard guard(events);
        ASSERT_TRUE(guard.active());
        const Fetched allowed = Fetch(address(inside));
        EXPECT_EQ(allowed.result, S_OK);
        EXPECT_EQ(allowed.body, "<p>on the disc</p>");
        const Fetched refused = Fetch(address(outside));
        EXPECT_EQ(refused.result, kFileRequestRefused);
        EXPECT_EQ(refused.body, "");
        EXPECT_EQ(events.asked, (std::vector<std::string>{inside, outside}));

        // Events are asked on the guard's own thread only: elsewhere every file is refused.
        HRESULT elsewhere = E_FAIL;
        std::thread([&] {
            const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
            elsewhere = Fetch(address(inside)).result;
            if (com) CoUninitialize();
        }).join();
        EXPECT_EQ(elsewhere, kFileRequestRefused);
        EXPECT_EQ(events.asked.size(), 2u);
    }
    // The refusal was the guard's: without it the file reads. Refused, it looked missing.
    EXPECT_EQ(Fetch(address(outside)).body, "not on the disc");
    EXPECT_EQ(Fetch(address(folder.path().string() + "\\missing.htm")).result, kFileRequestRefused);
}

TEST(LocalFileOf, TakesThePathAsUrlmonsFileHandlerDoes) {
    const struct {
        const char* address;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///C:/disc/page.htm", "C:\\disc\\page.htm"},
        {"FILE:///C:/disc/a%20b.htm", "C:\\disc\\a b.htm"},
        {"C:\\disc\\page.htm", "C:\\disc\\page.htm"},
        {"file://server/share/page.htm", "\\\\server\\share\\page.htm"},
        {"\\\\server\\share\\page.htm", "\\\\server\\share\\page.htm"},
        {"http://example.com/page.htm", std::nullopt},
        {"about:blank", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalFileOf(Widen(c.address)), c.path) << c.address;
}

}  // namespace
}  // namespace tovrin::test
