// The end signals: an async-signal-safe handler that either ends the process or wakes
// the loop through a pipe.
#include "platform/gtk/EndSignals.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tovrin::platform::gtk {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Set before the handler is installed and read by it: plain values only.
volatile sig_atomic_t loopDepth = 0;
volatile sig_atomic_t loopWatches = 0;
volatile sig_atomic_t exitCode = 0;
int wakeRead = -1;
int wakeWrite = -1;
void (*cleanUp)() = nullptr;
void (*endCallback)(void*) = nullptr;
void* endData = nullptr;

void OnEndSignal(int) {
    if (loopDepth == 0 || !loopWatches) {
        if (cleanUp) cleanUp();
        _exit(exitCode);
    }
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

void InstallEndSignals(void (*beforeExit)()) {
    cleanUp = beforeExit;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t ours;
    sigemptyset(&ours);
    for (int signal : kEndSignals) {
        sigaction(signal, &action, nullptr);
        sigaddset(&ours, signal);
    }
    // A signal that came while the starter held them back is taken here.
    sigprocmask(SIG_UNBLOCK, &ours, nullptr);
}

void TakeEndSignalsOnLoop(void (*onEnd)(void*), void* data) {
    if (wakeRead < 0) return;
    endCallback = onEnd;
    endData = data;
    g_unix_fd_add(wakeRead, G_IO_IN, &OnWake, nullptr);
    loopWatches = 1;
}

LoopTakesEndSignals::LoopTakesEndSignals() { loopDepth = loopDepth + 1; }

LoopTakesEndSignals::~LoopTakesEndSignals() { loopDepth = loopDepth - 1; }

EndSignalsExitCode::EndSignalsExitCode(int code) : previous_(exitCode) { exitCode = code; }

EndSignalsExitCode::~EndSignalsExitCode() { exitCode = previous_; }

}  // namespace tovrin::platform::gtk
