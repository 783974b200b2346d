// A list's type-ahead.
#include "toolkit/TypeAhead.h"

#include "toolkit/TextCase.h"

namespace tovrin {

void TypeAhead::StartOrContinue(std::uint32_t now) {
    // Unsigned difference: right across the wrap of the tick count too.
    if (!typing_ || now - lastKey_ >= kPauseMs) prefix_.clear();
    typing_ = true;
    lastKey_ = now;
}

std::optional<int> TypeAhead::Character(const std::string& utf8, std::uint32_t now,
                                        const std::vector<std::string>& items) {
    StartOrContinue(now);
    prefix_ += FoldCase(utf8);
    return Find(items);
}

std::optional<int> TypeAhead::Backspace(std::uint32_t now, const std::vector<std::string>& items) {
    StartOrContinue(now);
    prefix_.resize(prefix_.size() - LastCharacterLength(prefix_));
    // An emptied prefix in an empty list has no first entry to select: it ends with
    // nothing selected, and that is still reported.
    if (prefix_.empty() && items.empty()) return -1;
    return Find(items);
}

std::optional<int> TypeAhead::Find(const std::vector<std::string>& items) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (FoldCase(items[i]).starts_with(prefix_)) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace tovrin
