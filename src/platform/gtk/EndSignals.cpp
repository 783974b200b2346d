// The end signals: an async-signal-safe handler that either ends the process or wakes
// the loop through a pipe.
#include "platform/gtk/EndSignals.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace tovrin::platform::gtk {

namespace {

volatile sig_atomic_t loopDepth = 0;
volatile sig_atomic_t exitCode = 0;
int wakeRead = -1;
int wakeWrite = -1;
void (*endCallback)(void*) = nullptr;
void* endData = nullptr;

void OnEndSignal(int) {
    if (loopDepth == 0) _exit(exitCode);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakeWrite, &byte, 1);  // a full pipe has a wake-up waiting already
    errno = saved;
}

gboolean OnWake(gint fd, GIOCondition, gpointer) {
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) {}
    if (endCallback) endCallback(endData);
    return G_SOURCE_CONTINUE;
}

}  // namespace

void InstallEndSignals(void (*onEnd)(void*), void* data) {
    endCallback = onEnd;
    endData = data;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
        g_unix_fd_add(wakeRead, G_IO_IN, &OnWake, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

LoopTakesEndSignals::LoopTakesEndSignals() {
    if (wakeWrite >= 0) loopDepth = loopDepth + 1;
}

LoopTakesEndSignals::~LoopTakesEndSignals() {
    if (wakeWrite >= 0) loopDepth = loopDepth - 1;
}

EndSignalsExitCode::EndSignalsExitCode(int code) : previous_(exitCode) { exitCode = code; }

EndSignalsExitCode::~EndSignalsExitCode() { exitCode = previous_; }

}  // namespace tovrin::platform::gtk
