// Lookups and outlines of a profile file.
//
// The first section of the wanted name is the only one searched: the scan ends at the
// next section line, or as soon as the wanted key has been found or the key list is
// full. Lines before it are looked at only for their section name.
#include "config/profile/ProfileScanner.h"

#include "config/Utf8.h"

namespace tovrin::profile {

ProfileScanner::ProfileScanner(std::string section, std::optional<std::string> key)
    : section_(std::move(section)),
      key_(std::move(key)),
      sectionChars_(utf8::CountChars(section_)),
      keyChars_(key_ ? utf8::CountChars(*key_) : 0) {}

ProfileScanner::ProfileScanner(OutlineListener& outline)
    : sectionChars_(kOutlineNameChars), keyChars_(0), outline_(&outline) {}

void ProfileScanner::restart() {
    lexer_.restart();
    inSection_ = false;
    done_ = false;
    value_.reset();
    keys_.clear();
    keyListUsed_ = 0;
    line_ = 1;
    afterCarriageReturn_ = false;
    if (outline_) outline_->restart();
}

bool ProfileScanner::feed(std::string_view text) { return outline_ ? feedLines(text) : lexer_.feed(text); }

// An outline feeds one line at a time, so that the listener hears each name while
// line_ is still its line.
bool ProfileScanner::feedLines(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = NextLineEnd(text, start);
        if (end == text.size()) {
            lexer_.feed(text.substr(start));
            afterCarriageReturn_ = false;
            break;
        }
        lexer_.feed(text.substr(start, end + 1 - start));
        const bool crlf = text[end] == '\n' && afterCarriageReturn_ && end == start;
        if (!crlf) ++line_;
        afterCarriageReturn_ = text[end] == '\r';
        start = end + 1;
    }
    return false;
}

void ProfileScanner::finish() {
    if (done_) return;
    lexer_.finish();
    done_ = true;
}

// The first section of the wanted name is the only one searched: its end is the end.
void ProfileScanner::sectionLine(const BoundedField& name) {
    if (outline_) {
        outline_->section(name.text(), line_);
        inSection_ = true;
        return;
    }
    if (inSection_) {
        done_ = true;
        return;
    }
    if (!name.overflow() && utf8::EqualIgnoringCase(name.text(), section_)) inSection_ = true;
}

std::size_t ProfileScanner::keyNameCap() { return outline_ ? kOutlineNameChars : key_ ? keyChars_ : keyListRoom(); }

bool ProfileScanner::keyLine(const BoundedField& name, const BoundedField*) {
    if (outline_) {
        outline_->key(name.text(), line_);
        return false;
    }
    if (key_) return !name.overflow() && utf8::EqualIgnoringCase(name.text(), *key_);
    keys_.emplace_back(name.text());
    keyListUsed_ += utf8::CountChars(keys_.back()) + 1;
    if (name.overflow() || keyListRoom() == 0) done_ = true;  // the list is full
    return false;
}

// Room for the next name: the list ends with the name's zero and one more zero.
std::size_t ProfileScanner::keyListRoom() const {
    return keyListUsed_ + 2 >= kKeyListSize ? 0 : kKeyListSize - keyListUsed_ - 2;
}

void ProfileScanner::keyValue(std::string_view text) {
    value_ = std::string(text);
    done_ = true;
}

}  // namespace tovrin::profile
