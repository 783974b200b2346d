// Starting a program: both ways of closing descriptors (the C library's, where it has
// one, and a child of ours) give the program the same start: only descriptors 0 to 2,
// its own session and folder, no ignored or blocked signal the menu set for itself,
// exactly the environment given; and the same errors when the file cannot run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/gtk/ProgramStart.h"

namespace fs = std::filesystem;
using tovrin::platform::gtk::DescriptorClosing;
using tovrin::platform::gtk::StartedProgram;
using tovrin::platform::gtk::StartProgram;

namespace {

// Writes what it was started with into "seen" in its working folder, one "name value"
// a line. A descriptor is looked up by number in its own /proc entry, so the shell's
// own descriptors do not count.
const char* kRecorder = R"sh(#!/bin/sh
exec >seen
echo "folder $(pwd)"
set -- $(cat /proc/$$/stat)
[ "$6" = "$$" ] && echo "leader yes"
echo "ignored $(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)"
echo "blocked $(sed -n 's/^SigBlk:[[:space:]]*//p' /proc/$$/status)"
for fd in $LEAKED; do [ -e /proc/$$/fd/$fd ] && echo "open $fd"; done
echo "home ${HOME-unset}"
echo "done yes"
)sh";

class ProgramStartTest : public testing::TestWithParam<DescriptorClosing> {
protected:
    ProgramStartTest() {
        char pattern[] = "/tmp/tovrin-programstart-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~ProgramStartTest() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& content, fs::perms perms) {
        std::string path = folder + "/" + name;
        std::ofstream(path) << content;
        fs::permissions(path, perms);
        return path;
    }

    std::string folder;
};

TEST_P(ProgramStartTest, ProgramGetsOnlyStandardDescriptorsItsOwnSessionFolderSignalsAndEnvironment) {
    std::string program = Write("record", kRecorder, fs::perms::owner_all);
    // Descriptors without close-on-exec, low and high; SIGPIPE ignored and SIGUSR1
    // blocked, as a menu might have them.
    int low = open("/dev/null", O_RDONLY);
    int high = fcntl(low, F_DUPFD, 900);
    ASSERT_GE(low, 3);
    ASSERT_GE(high, 900);
    struct sigaction ignore {
    }, previousPipe{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previousPipe);
    sigset_t usr1, previousMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &previousMask);

    std::string leaked = "LEAKED=" + std::to_string(low) + " " + std::to_string(high);
    StartedProgram started = StartProgram(program, folder, {"PATH=/usr/bin:/bin", leaked}, GetParam());

    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGPIPE, &previousPipe, nullptr);
    close(high);
    close(low);
    ASSERT_EQ(started.error, 0);
    ASSERT_GT(started.pid, 0);
    int status = -1;
    ASSERT_EQ(waitpid(started.pid, &status, 0), started.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::map<std::string, std::string> seen;
    std::ifstream in(folder + "/seen");
    for (std::string line; std::getline(in, line);) {
        auto space = line.find(' ');
        seen[line.substr(0, space)] += space == std::string::npos ? "" : line.substr(space + 1);
    }
    EXPECT_EQ(seen["done"], "yes");
    EXPECT_EQ(seen["folder"], folder);
    EXPECT_EQ(seen["leader"], "yes");
    // Signals 1 to 31 (bits 0 to 30): glibc's spawn leaves its own real-time signals 32
    // and 33 ignored.
    ASSERT_EQ(seen["ignored"].size(), 16u);
    EXPECT_EQ(std::stoull(seen["ignored"], nullptr, 16) & 0x7fffffffu, 0u) << seen["ignored"];
    EXPECT_EQ(seen["blocked"], "0000000000000000");
    EXPECT_EQ(seen["open"], "");
    EXPECT_EQ(seen["home"], "unset");
}

TEST_P(ProgramStartTest, FilesThatCannotRunGiveTheirErrorAndLeaveNoChild) {
    const struct {
        std::string path, folder;
        int error;
    } cases[] = {
        {Write("plain", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write), folder, EACCES},
        {Write("document", "not a program\n", fs::perms::owner_all), folder, ENOEXEC},
        {folder + "/missing", folder, ENOENT},
        {Write("record", kRecorder, fs::perms::owner_all), folder + "/no-such-folder", ENOENT},
    };
    for (const auto& c : cases) {
        StartedProgram started = StartProgram(c.path, c.folder, {}, GetParam());
        EXPECT_EQ(started.error, c.error) << c.path << " in " << c.folder;
        EXPECT_EQ(started.pid, -1);
        siginfo_t info{};
        EXPECT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_FALSE(fs::exists(folder + "/seen"));
}

INSTANTIATE_TEST_SUITE_P(Closing, ProgramStartTest,
                         testing::Values(DescriptorClosing::Automatic, DescriptorClosing::InChild),
                         [](const testing::TestParamInfo<DescriptorClosing>& param) {
                             return param.param == DescriptorClosing::Automatic ? "Automatic" : "InChild";
                         });

}  // namespace
