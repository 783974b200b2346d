// The profile syntax, indexed in one reading. The rules are ProfileScanner's: the
// first section of a name counts, the first key of a name in it counts, names are
// matched without regard to case, values are cut to 2047 characters and the key list
// to 16,384.
#include "config/profile/ProfileIndex.h"

#include "config/Utf8.h"
#include "config/profile/ProfileScanner.h"

namespace tovrin::profile {
namespace {

// Kept memory of one entry beyond its text: a rough, fixed share for the containers.
constexpr std::size_t kEntryOverhead = 64;

}  // namespace

void ProfileIndex::restart() {
    state_ = State::LineStart;
    current_ = nullptr;
    listing_ = false;
    sections_.clear();
    sectionsComplete_ = true;
    spent_ = 0;
}

// Once the budget has run out, nothing more is kept, so a later small entry cannot
// slip in behind a larger one that was dropped.
bool ProfileIndex::spend(std::size_t bytes) {
    if (spent_ + bytes > budget_) spent_ = budget_ + 1;
    if (spent_ > budget_) return false;
    spent_ += bytes;
    return true;
}

bool ProfileIndex::feed(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        switch (state_) {
            case State::LineStart:
                if (IsBlank(b) || IsLineEnd(b)) break;
                if (b == '[') {
                    state_ = State::Section;
                    field_.reset(kNameChars);
                } else if (b == ';' || !current_) {
                    state_ = State::SkipLine;
                } else {
                    state_ = State::Key;
                    field_.reset(kNameChars);
                    listing_ = !current_->listFull;
                    if (listing_) listName_.reset(keyListRoom());
                    if (b == '=') {
                        endKeyName();
                    } else {
                        field_.push(b);
                        if (listing_) listName_.push(b);
                    }
                }
                break;
            case State::Section:
                if (field_.full() && !IsLineEnd(b)) {  // too long to index: only a later "]" matters
                    std::size_t end = NextLineEnd(text, i);
                    if (text.substr(i, end - i).find(']') != std::string_view::npos) field_.markBracket();
                    i = end;
                    continue;
                }
                if (IsLineEnd(b)) {
                    endSectionLine();
                } else {
                    if (b == ']') field_.markBracket();
                    field_.push(b);
                }
                break;
            case State::Key:
                if (field_.full() && (!listing_ || listName_.full()) && b != '=' && !IsLineEnd(b)) {
                    std::size_t end = text.find_first_of("=\r\n", i);
                    i = end == std::string_view::npos ? text.size() : end;
                    continue;
                }
                if (IsLineEnd(b)) {
                    state_ = State::LineStart;  // no "=": not a key
                } else if (b == '=') {
                    endKeyName();
                } else {
                    field_.push(b);
                    if (listing_) listName_.push(b);
                }
                break;
            case State::Value:
                if (field_.full() && !IsLineEnd(b)) {  // beyond the cap only the last character counts
                    std::size_t end = NextLineEnd(text, i);
                    field_.pushToFull(text.substr(i, end - i));
                    i = end;
                    continue;
                }
                if (IsLineEnd(b)) endValue();
                else field_.push(b);
                break;
            case State::SkipLine: {
                std::size_t end = NextLineEnd(text, i);
                if (end == text.size()) return false;
                i = end;
                state_ = State::LineStart;
                break;
            }
        }
        ++i;
    }
    return false;
}

void ProfileIndex::finish() {
    if (state_ == State::Section) endSectionLine();
    if (state_ == State::Value) endValue();
    state_ = State::LineStart;
}

void ProfileIndex::endSectionLine() {
    state_ = State::LineStart;
    current_ = nullptr;
    if (field_.overflow()) return;  // too long to index; lookups of such names scan
    std::string name = utf8::ToLower(field_.text());
    if (sections_.count(name)) return;  // a later section of the same name: never searched
    if (!sectionsComplete_ || !spend(name.size() + kEntryOverhead)) {
        sectionsComplete_ = false;
        return;
    }
    current_ = &sections_[std::move(name)];
}

void ProfileIndex::endKeyName() {
    state_ = State::SkipLine;
    if (field_.text().empty() && !field_.overflow()) return;  // no name: not a key
    if (listing_) {
        Section& s = *current_;
        s.keys.emplace_back(listName_.text());
        s.keyListUsed += utf8::CountChars(s.keys.back()) + 1;
        if (listName_.overflow() || keyListRoom() == 0) s.listFull = true;
    }
    if (field_.overflow() || !current_->valuesComplete) return;
    std::string name = utf8::ToLower(field_.text());
    if (current_->values.count(name)) return;  // the first key of a name wins
    pendingKey_ = std::move(name);
    state_ = State::Value;
    field_.reset(kMaxValueChars + 1);  // one more for an opening quote
}

// Room for the next name: the list ends with the name's zero and one more zero.
std::size_t ProfileIndex::keyListRoom() const {
    const std::size_t used = current_->keyListUsed;
    return used + 2 >= kKeyListSize ? 0 : kKeyListSize - used - 2;
}

// The value without its outer blanks and without one pair of matching outer quotes.
void ProfileIndex::endValue() {
    state_ = State::LineStart;
    std::string_view text = field_.text();
    const bool longer = field_.overflow();
    if (!text.empty() && (text.front() == '"' || text.front() == '\'') && (longer || field_.chars() >= 2) &&
        field_.lastChar() == text.substr(0, 1)) {
        text.remove_prefix(1);
        if (!longer) text.remove_suffix(1);
    }
    text = utf8::CutToChars(text, kMaxValueChars);
    if (!spend(pendingKey_.size() + text.size() + kEntryOverhead)) {
        current_->valuesComplete = false;
        current_->values.clear();
        return;
    }
    current_->values.emplace(std::move(pendingKey_), std::string(text));
}

std::optional<std::optional<std::string>> ProfileIndex::value(std::string_view section, std::string_view key) const {
    if (utf8::CountChars(section) > kNameChars || utf8::CountChars(key) > kNameChars) return std::nullopt;
    auto s = sections_.find(utf8::ToLower(section));
    if (s == sections_.end()) {
        if (!sectionsComplete_) return std::nullopt;
        return std::optional<std::string>();
    }
    if (!s->second.valuesComplete) return std::nullopt;
    auto v = s->second.values.find(utf8::ToLower(key));
    if (v == s->second.values.end()) return std::optional<std::string>();
    return std::optional<std::string>(v->second);
}

const std::vector<std::string>* ProfileIndex::keys(std::string_view section) const {
    if (utf8::CountChars(section) > kNameChars) return nullptr;
    auto s = sections_.find(utf8::ToLower(section));
    if (s != sections_.end()) return &s->second.keys;
    return sectionsComplete_ ? &empty_ : nullptr;
}

}  // namespace tovrin::profile
