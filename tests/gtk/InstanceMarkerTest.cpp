// The instance marker: one holder per user, normalised display and title; it lives in
// a folder only the user can enter, and nothing but an answering instance of the same
// user keeps a start from going on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/gtk/GtkInstanceMarker.h"

namespace fs = std::filesystem;
using namespace tovrin::platform::gtk;
using Found = tovrin::platform::MarkerResult::Found;

namespace {

// Sets one environment variable for the object's life, then restores the earlier value or removes
// the variable if it had none. name_ is kept as a pointer, so the name must outlive the object.
class Env {
public:
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~Env() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class InstanceMarkerTest : public testing::Test {
protected:
    // mkdtemp gives each test a fresh folder under /tmp. Its runtime folder gets mode 0700, the
    // kind the marker accepts as private.
    InstanceMarkerTest() {
        char pattern[] = "/tmp/tovrin-marker-XXXXXX";
        folder = mkdtemp(pattern);
        runtime = folder + "/runtime";
        fs::create_directory(runtime);
        chmod(runtime.c_str(), 0700);
    }
    ~InstanceMarkerTest() override { fs::remove_all(folder); }

    static tovrin::platform::MarkerResult Create(const std::string& display, const std::string& title) {
        return CreateSocketInstanceMarker(display, title, [] {});
    }

    std::string folder, runtime;
    // TMPDIR points at a missing folder unless a test sets it, so a fallback folder can only
    // appear where a test puts it.
    Env tmp{"TMPDIR", "/nonexistent"};
};

TEST_F(InstanceMarkerTest, OneHolderPerDisplayAndTitleHoweverTheDisplayIsWritten) {
    Env env("XDG_RUNTIME_DIR", runtime);
    auto first = Create(":5", "Menu");
    ASSERT_EQ(first.found, Found::Ours);
    ASSERT_TRUE(first.marker);
    // Each spelling is taken as display 5: the "unix" prefix, the screen number and leading zeros
    // do not change it, so each one finds the first holder.
    for (const char* same : {":5", ":5.0", "unix:5.1", ":05", "unix/:5"}) {
        auto later = Create(same, "Menu");
        EXPECT_EQ(later.found, Found::AnotherInstance) << same;
        EXPECT_FALSE(later.marker) << same;
    }
    EXPECT_TRUE(Create(":6", "Menu").marker);  // another display
    EXPECT_TRUE(Create(":5", "menu").marker);  // titles compared with regard to case
    // The lock and the socket lie in the private folder.
    EXPECT_TRUE(fs::exists(runtime + "/tovrin-instance.:5.Menu.lock"));
    EXPECT_TRUE(fs::is_socket(runtime + "/tovrin-instance.:5.Menu.socket"));
    first.marker.reset();  // its process ended
    // Once the first marker is released, a differently written display can take the lock again.
    EXPECT_TRUE(Create(":5.0", "Menu").marker);
}

TEST_F(InstanceMarkerTest, ALockHolderThatDoesNotAnswerDoesNotKeepTheProgramFromStarting) {
    Env env("XDG_RUNTIME_DIR", runtime);
    { auto probe = Create(":7", "Held"); }  // learn the lock's name
    std::string lock;
    for (const auto& entry : fs::directory_iterator(runtime))
        if (entry.path().extension() == ".lock") lock = entry.path();
    ASSERT_FALSE(lock.empty());
    int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC);
    // Holding the lock from outside, with no answering instance behind it, must give Unavailable
    // with a reason rather than AnotherInstance.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    auto result = Create(":7", "Held");
    EXPECT_EQ(result.found, Found::Unavailable);
    EXPECT_EQ(result.reason, fs::path(lock).filename().string() +
                                 " is held by a process that does not answer as an instance of this user");
    close(fd);
}

TEST_F(InstanceMarkerTest, WithoutAPrivateRuntimeFolderAPrivateOneIsMadeOrNoneIsUsed) {
    // The runtime folder is refused, so the marker falls back to TMPDIR/tovrin-<euid> and creates
    // it with mode 0700.
    chmod(runtime.c_str(), 0777);  // open to others: not used
    Env env("XDG_RUNTIME_DIR", runtime);
    Env base("TMPDIR", folder);
    const std::string own = folder + "/tovrin-" + std::to_string(geteuid());
    {
        auto first = Create(":8", "Menu");
        ASSERT_TRUE(first.marker);
        EXPECT_EQ(Create(":8", "Menu").found, Found::AnotherInstance);
        struct stat status {};
        ASSERT_EQ(lstat(own.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        // Nothing was placed in the refused runtime folder.
        EXPECT_TRUE(fs::is_empty(runtime));
    }
    // Opened to others, no folder, or made by someone else: no marker, with the reason,
    // and no silent quit either.
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string reason;
        bool asRoot = false;
    };
    const Case cases[] = {
        {"opened to others",
         [&] {
             fs::create_directory(own);
             chmod(own.c_str(), 0755);
         },
         own + " is open to other users (mode 0755)"},
        {"a file", [&] { close(open(own.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)); }, own + ": Not a directory"},
        {"a link", [&] { fs::create_directory_symlink(runtime, own); }, own + ": Not a directory"},
        {"another user's",
         [&] {
             fs::create_directory(own);
             chmod(own.c_str(), 0700);
             // Only root can hand a folder to user 65534.
             EXPECT_EQ(chown(own.c_str(), 65534, 65534), 0);
         },
         own + " belongs to user 65534, not to this one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asRoot && geteuid() != 0) continue;  // only root can give a folder away
        fs::remove_all(own);
        c.plant();
        auto result = Create(":8", "Menu");
        EXPECT_EQ(result.found, Found::Unavailable);
        EXPECT_FALSE(result.marker);
        // Each reason first says why the runtime folder was refused, then, after "; ", why the
        // fallback folder was.
        EXPECT_EQ(result.reason, "no private folder: " + runtime + " is open to other users (mode 0777); " + c.reason);
    }
}

}  // namespace
