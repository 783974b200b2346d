// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, the end of the session) end the program
// at any moment with exit code 0. While a loop that can take a quit runs (the message
// loop, a box's loop), a signal requests the quit there, so the program ends through
// its normal shutdown; at any other moment (starting up, reading files, loading
// pictures) the process ends at once, as the program writes nothing that could be
// left half done.
#pragma once

namespace tovrin::platform::gtk {

// Installs the handlers and lets the signals through even when the starter held them
// back; the first thing the process does. beforeExit runs in the handler before a
// signal ends the process at once: async-signal-safe calls only.
void InstallEndSignals(void (*beforeExit)());

// From now on onEnd(data) runs on the GLib loop for a signal taken there.
void TakeEndSignalsOnLoop(void (*onEnd)(void*), void* data);

// While one lives, a signal is taken by the running loop.
class LoopTakesEndSignals {
public:
    LoopTakesEndSignals();
    ~LoopTakesEndSignals();
    LoopTakesEndSignals(const LoopTakesEndSignals&) = delete;
    LoopTakesEndSignals& operator=(const LoopTakesEndSignals&) = delete;
};

// While one lives, a signal outside a loop ends the process with this exit code
// instead of 0 (the last-resort report, after which the program exits with 1).
class EndSignalsExitCode {
public:
    explicit EndSignalsExitCode(int code);
    ~EndSignalsExitCode();
    EndSignalsExitCode(const EndSignalsExitCode&) = delete;
    EndSignalsExitCode& operator=(const EndSignalsExitCode&) = delete;

private:
    int previous_;
};

}  // namespace tovrin::platform::gtk
