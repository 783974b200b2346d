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
    lexer_.restart();
    current_ = nullptr;
    sections_.clear();
    sectionsComplete_ = true;
    spent_ = 0;
}

bool ProfileIndex::feed(std::string_view text) { return lexer_.feed(text); }

void ProfileIndex::finish() { lexer_.finish(); }

// Once the budget has run out, nothing more is kept, so a later small entry cannot
// slip in behind a larger one that was dropped.
bool ProfileIndex::spend(std::size_t bytes) {
    if (spent_ + bytes > budget_) spent_ = budget_ + 1;
    if (spent_ > budget_) return false;
    spent_ += bytes;
    return true;
}

void ProfileIndex::sectionLine(const BoundedField& name) {
    current_ = nullptr;
    if (name.overflow()) return;  // too long to index; lookups of such names scan
    std::string lower = utf8::ToLower(name.text());
    if (sections_.count(lower)) return;  // a later section of the same name: never searched
    if (!sectionsComplete_ || !spend(lower.size() + kEntryOverhead)) {
        sectionsComplete_ = false;
        return;
    }
    current_ = &sections_[std::move(lower)];
}

std::optional<std::size_t> ProfileIndex::keyListCap() {
    if (current_->listFull) return std::nullopt;
    return keyListRoom();
}

bool ProfileIndex::keyLine(const BoundedField& name, const BoundedField* listName) {
    if (listName) {
        Section& s = *current_;
        s.keys.emplace_back(listName->text());
        s.keyListUsed += utf8::CountChars(s.keys.back()) + 1;
        if (listName->overflow() || keyListRoom() == 0) s.listFull = true;
    }
    if (name.overflow() || !current_->valuesComplete) return false;
    std::string lower = utf8::ToLower(name.text());
    if (current_->values.count(lower)) return false;  // the first key of a name wins
    pendingKey_ = std::move(lower);
    return true;
}

// Room for the next name: the list ends with the name's zero and one more zero.
std::size_t ProfileIndex::keyListRoom() const {
    const std::size_t used = current_->keyListUsed;
    return used + 2 >= kKeyListSize ? 0 : kKeyListSize - used - 2;
}

void ProfileIndex::keyValue(std::string_view text) {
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
