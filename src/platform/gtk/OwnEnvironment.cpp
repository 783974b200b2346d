// The variables the program changes for itself, in one place: start-up sets them, the
// shell's open operation gives the user's values back to what it starts.
#include "platform/gtk/OwnEnvironment.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tovrin::platform::gtk {

namespace {

// The media framework's registry file inside the private folder.
constexpr const char* kRegistryName = "registry.bin";

// Filled once before any thread runs, read by the signal handler: plain arrays, so
// that nothing in them is built or freed behind its back.
char ownFolder[4096];
char registryPath[4096];

std::vector<UserValue>& Remembered() {
    static std::vector<UserValue> values;
    return values;
}

void Set(const char* name, const char* value) {
    const char* user = g_getenv(name);
    Remembered().push_back({name, user ? std::optional<std::string>(user) : std::nullopt});
    g_setenv(name, value, TRUE);
}

// What the page view's media left in the folder, and the folder itself.
void RemoveOwnFolder() {
    if (!ownFolder[0]) return;
    if (GDir* dir = g_dir_open(ownFolder, 0, nullptr)) {
        while (const char* name = g_dir_read_name(dir)) {
            gchar* path = g_build_filename(ownFolder, name, nullptr);
            g_remove(path);
            g_free(path);
        }
        g_dir_close(dir);
    }
    g_rmdir(ownFolder);
    ownFolder[0] = '\0';
}

// A new folder only this user can enter (mkdtemp makes it so) in `parent`.
bool MakeOwnFolderIn(const char* parent) {
    if (!parent || !g_path_is_absolute(parent)) return false;
    gchar* folder = g_build_filename(parent, "tovrin-XXXXXX", nullptr);
    gchar* registry = g_build_filename(folder, kRegistryName, nullptr);
    const bool fits = std::strlen(registry) < sizeof registryPath;
    if (fits) {
        std::strcpy(registryPath, registry);
        std::strcpy(ownFolder, folder);
    }
    g_free(registry);
    g_free(folder);
    // mkdtemp writes the name into the pattern in place: a signal handler sees either
    // the pattern (no such folder) or the folder made.
    if (fits && mkdtemp(ownFolder)) {
        std::memcpy(registryPath, ownFolder, std::strlen(ownFolder));
        return true;
    }
    ownFolder[0] = registryPath[0] = '\0';
    return false;
}

// The user's runtime folder (private, emptied at logout) or else the system's place
// for temporary files; removed at the end of the run.
bool MakeOwnFolder() {
    if (!MakeOwnFolderIn(g_getenv("XDG_RUNTIME_DIR")) && !MakeOwnFolderIn(g_get_tmp_dir())) return false;
    std::atexit(&RemoveOwnFolder);
    return true;
}

}  // namespace

void SetOwnEnvironment() {
    // The graphics driver's shader cache (~/.cache/mesa_shader_cache), which the page
    // view's drawing would fill.
    Set("MESA_SHADER_CACHE_DISABLE", "true");
    // GSettings: what GTK's own dialogs and choosers would save stays in memory.
    Set("GSETTINGS_BACKEND", "memory");
    // The media framework's list of plugins (~/.cache/gstreamer-1.0), built for the run
    // where nobody else can reach it; without such a place, none is kept at all (the
    // framework then finds no plugins, and media stay silent).
    if (MakeOwnFolder()) Set("GST_REGISTRY_1_0", registryPath);
    else Set("GST_REGISTRY_DISABLE", "yes");
}

const std::vector<UserValue>& UserValues() { return Remembered(); }

std::vector<std::string> WithUserValues(const std::vector<std::string>& environment,
                                        const std::vector<UserValue>& values) {
    std::vector<std::string> result;
    for (const std::string& entry : environment) {
        const std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const UserValue& value : values) changed = changed || value.name == name;
        if (!changed) result.push_back(entry);
    }
    for (const UserValue& value : values)
        if (value.value) result.push_back(value.name + "=" + *value.value);
    return result;
}

void RemoveOwnFolderNow() {
    if (!ownFolder[0]) return;
    unlink(registryPath);
    rmdir(ownFolder);
}

}  // namespace tovrin::platform::gtk
