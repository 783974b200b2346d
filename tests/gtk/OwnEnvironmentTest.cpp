// The user's environment given back to what the menu starts: each variable the program
// set for itself returns to the user's value, or goes when the user had none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gtk/OwnEnvironment.h"

using tovrin::platform::gtk::UserValue;
using tovrin::platform::gtk::WithUserValues;

namespace {

TEST(OwnEnvironmentTest, ProgramSettingsGiveWayToTheUsersOwn) {
    const std::vector<UserValue> users = {
        {"GSETTINGS_BACKEND", "dconf"},       // set by the user, changed by the program
        {"MESA_SHADER_CACHE_DISABLE", {}},    // added by the program
        {"GST_REGISTRY_1_0", std::string()},  // set by the user to the empty string
    };
    const std::vector<std::string> current = {
        "HOME=/home/user",
        "GSETTINGS_BACKEND=memory",
        "PATH=/usr/bin:/bin",
        "MESA_SHADER_CACHE_DISABLE=true",
        "GST_REGISTRY_1_0=/run/user/1/tovrin-x/registry.bin",
        "NOTE=a=b",
    };
    const std::vector<std::string> expected = {
        "HOME=/home/user", "PATH=/usr/bin:/bin", "NOTE=a=b", "GSETTINGS_BACKEND=dconf", "GST_REGISTRY_1_0=",
    };
    EXPECT_EQ(WithUserValues(current, users), expected);
}

TEST(OwnEnvironmentTest, NothingChangedLeavesTheEnvironmentAsItIs) {
    const std::vector<std::string> current = {"HOME=/home/user", "GSETTINGS_BACKEND=memory", "EMPTY="};
    EXPECT_EQ(WithUserValues(current, {}), current);
}

}  // namespace
