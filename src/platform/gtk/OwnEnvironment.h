// The program's own environment: the variables it sets for itself (and so for the page
// view's processes) at start, so that the libraries it runs write nothing under the
// user's home; and the user's environment given back to every program the menu starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovrin::platform::gtk {

// A variable the program set, with the value the user had for it (none when unset).
struct UserValue {
    std::string name;
    std::optional<std::string> value;
};

// Sets the program's own values and remembers the user's; once, at process start,
// before any thread runs. Makes the private folder the media framework's registry
// lives in, removed again when the process ends.
void SetOwnEnvironment();

// The user's values of the variables the program set (empty before SetOwnEnvironment).
const std::vector<UserValue>& UserValues();

// An environment ("NAME=value" entries) with every variable of `values` back at the
// user's value, or absent when the user had none; all other entries as they are.
std::vector<std::string> WithUserValues(const std::vector<std::string>& environment,
                                        const std::vector<UserValue>& values);

// Removes the private folder with only async-signal-safe calls: for a signal that ends
// the process at once.
void RemoveOwnFolderNow();

}  // namespace tovrin::platform::gtk
