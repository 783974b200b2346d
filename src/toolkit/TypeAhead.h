// A list's type-ahead: typed characters select the first entry whose caption begins
// with the characters typed so far, without regard to case; a pause of 500 ms or
// more starts a new prefix, and Backspace takes the last character back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {

class TypeAhead {
public:
    static constexpr std::uint32_t kPauseMs = 500;

    // The entry to select (-1: none), or nothing when no entry matches and the
    // selection stays. now: milliseconds.
    std::optional<int> Character(const std::string& utf8, std::uint32_t now, const std::vector<std::string>& items);
    // An emptied prefix selects the first entry; -1 (nothing) in an empty list.
    std::optional<int> Backspace(std::uint32_t now, const std::vector<std::string>& items);

private:
    void StartOrContinue(std::uint32_t now);
    std::optional<int> Find(const std::vector<std::string>& items) const;

    std::string prefix_;  // case-folded
    std::uint32_t lastKey_ = 0;
    bool typing_ = false;
};

}  // namespace tovrin
