// Two ways to one start. The C library's posix_spawn does everything when it can close
// the descriptors above 2 itself, which glibc offers from 2.34 on; the program is built
// to run on older systems too, so that function is looked up when first needed, never
// linked. Without it a child of ours does the same steps before it runs the program.
// That child is a fork of a threaded process: between fork and exec it makes only
// async-signal-safe calls, on data prepared before the fork.
#include "platform/gtk/ProgramStart.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>

namespace tovrin::platform::gtk {

namespace {

using AddCloseFrom = int (*)(posix_spawn_file_actions_t*, int);

AddCloseFrom SpawnCloseFrom() {
    static const AddCloseFrom function =
        reinterpret_cast<AddCloseFrom>(dlsym(RTLD_DEFAULT, "posix_spawn_file_actions_addclosefrom_np"));
    return function;
}

// The signals whose action the started program gets back as the default: those the
// toolkit sets for itself (a handled signal is reset by exec anyway; an ignored one
// would stay ignored).
void DefaultSignals(sigset_t* set) {
    sigemptyset(set);
    sigaddset(set, SIGPIPE);
    sigaddset(set, SIGCHLD);
}

int StartBySpawn(AddCloseFrom addCloseFrom, const char* path, const char* folder, char* const argv[],
                 char* const envp[], pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    int error = addCloseFrom(&actions, 3);
    if (error == 0) {
        sigset_t defaults, empty;
        DefaultSignals(&defaults);
        sigemptyset(&empty);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &empty);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        error = posix_spawn(pid, path, &actions, &attributes, argv, envp);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Marks every descriptor from 3 up close-on-exec, in the child: one system call on
// Linux 5.11 and later; otherwise each descriptor the kernel lists as open; without
// /proc, every number below the descriptor limit read before the fork.
void CloseAboveStandardOnExec(rlim_t limit) {
#ifdef __NR_close_range
    constexpr unsigned kCloseRangeCloexec = 1u << 2;
    if (syscall(__NR_close_range, 3u, ~0u, kCloseRangeCloexec) == 0) return;
#endif
    int list = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list >= 0) {
        alignas(struct dirent64) char buffer[4096];
        long got = 0;
        while ((got = syscall(SYS_getdents64, list, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                int fd = 0;
                bool number = entry->d_name[0] != '\0';
                for (const char* c = entry->d_name; *c && number; ++c) {
                    number = *c >= '0' && *c <= '9' && fd < 100000000;
                    fd = fd * 10 + (*c - '0');
                }
                if (number && fd > 2) fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
        }
        close(list);
        if (got == 0) return;
    }
    for (rlim_t fd = 3; fd < limit; ++fd) fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void Fail(int report) {
    int error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    static_cast<void>(ignored);
    _exit(127);
}

int StartInChild(const char* path, const char* folder, char* const argv[], char* const envp[], pid_t* pid) {
    rlimit files{};
    rlim_t limit = getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    if (limit == RLIM_INFINITY || limit > (1u << 20)) limit = 1u << 20;
    sigset_t all, empty, previous, defaults;
    sigfillset(&all);
    sigemptyset(&empty);
    DefaultSignals(&defaults);

    // The child tells why it could not run the program through this pipe; exec
    // closes it, so nothing arrives when the program runs.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    // No handler of ours runs in the child: every signal waits until the child has set
    // its actions.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        if (setsid() < 0 || chdir(folder) != 0) Fail(report[1]);
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action {};
            if (sigaction(signal, nullptr, &action) != 0) continue;
            bool handled =
                (action.sa_flags & SA_SIGINFO) || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
            if (handled || sigismember(&defaults, signal)) {
                struct sigaction reset {};
                reset.sa_handler = SIG_DFL;
                sigaction(signal, &reset, nullptr);
            }
        }
        CloseAboveStandardOnExec(limit);
        sigprocmask(SIG_SETMASK, &empty, nullptr);
        execve(path, argv, envp);
        Fail(report[1]);
    }
    int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return forkError;
    }
    int error = 0;
    ssize_t got = 0;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        return error;
    }
    *pid = child;
    return 0;
}

}  // namespace

StartedProgram StartProgram(const std::string& path, const std::string& folder,
                            const std::vector<std::string>& environment, DescriptorClosing closing) {
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    StartedProgram started;
    AddCloseFrom addCloseFrom = closing == DescriptorClosing::Automatic ? SpawnCloseFrom() : nullptr;
    started.error = addCloseFrom
                        ? StartBySpawn(addCloseFrom, path.c_str(), folder.c_str(), argv, envp.data(), &started.pid)
                        : StartInChild(path.c_str(), folder.c_str(), argv, envp.data(), &started.pid);
    if (started.error != 0) started.pid = -1;
    return started;
}

}  // namespace tovrin::platform::gtk
