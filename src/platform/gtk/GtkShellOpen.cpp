// The shell's open operation on Linux. A regular file with an execute bit is started
// directly as the one argument-less program, in its own folder and its own session,
// with none of the menu's open files, and reaped when it ends; one the system cannot
// run (a document on a disc that marks every file executable, a file on a disc
// mounted without the right to run programs) and anything else, web addresses
// included, go to the desktop's default application through GIO. Whatever starts gets
// the user's environment, not the menu's own settings. Nothing here reports back: the
// result of the operation is not examined.
#include "platform/gtk/GtkShellOpen.h"

#include <errno.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <vector>

#include "platform/gtk/OwnEnvironment.h"
#include "platform/gtk/ProgramStart.h"

extern char** environ;

namespace tovrin::platform::gtk {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

void Reap(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

// The process's environment with the menu's own settings taken back.
std::vector<std::string> UserEnvironment() {
    std::vector<std::string> current;
    for (char** entry = environ; *entry; ++entry) current.emplace_back(*entry);
    return WithUserValues(current, UserValues());
}

// The errors of a start that mean the file is no program this system can run here.
bool NotRunnable(int error) { return error == ENOEXEC || error == EACCES; }

// Its working folder is its own: programs on a disc expect their files beside them.
// Returns the error of the start, 0 when it started.
int Start(const std::string& path) {
    gchar* folder = g_path_get_dirname(path.c_str());
    StartedProgram started = StartProgram(path, folder, UserEnvironment());
    g_free(folder);
    if (started.error == 0) g_child_watch_add(started.pid, &Reap, nullptr);
    return started.error;
}

void OpenWithDefaultApplication(const std::string& uri) {
    GAppLaunchContext* context = g_app_launch_context_new();
    for (const UserValue& value : UserValues()) {
        if (value.value) g_app_launch_context_setenv(context, value.name.c_str(), value.value->c_str());
        else g_app_launch_context_unsetenv(context, value.name.c_str());
    }
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), context, &error)) g_clear_error(&error);
    g_object_unref(context);
}

}  // namespace

void ShellOpen(const std::string& target) {
    if (target.empty()) return;
    // Anything that is not an absolute path and carries a scheme is an address.
    if (target.front() != '/') {
        if (gchar* scheme = g_uri_parse_scheme(target.c_str())) {
            g_free(scheme);
            return OpenWithDefaultApplication(target);
        }
    }
    std::string path = target;
    if (path.front() != '/') {
        gchar* cwd = g_get_current_dir();
        path = std::string(cwd) + "/" + path;
        g_free(cwd);
    }
    if (IsExecutableFile(path) && !NotRunnable(Start(path))) return;
    if (gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
        OpenWithDefaultApplication(uri);
        g_free(uri);
    }
}

}  // namespace tovrin::platform::gtk
