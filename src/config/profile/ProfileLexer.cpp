// The profile syntax, shared by every reader of profile files.
//
// Fields past their cap are not collected byte by byte: the rest of a name only
// needs skipping (or, for a section, looking for a later "]"), and the rest of a value
// only its last character, so a huge line costs a search, not a loop.
#include "config/profile/ProfileLexer.h"

#include "config/Utf8.h"

namespace tovrin::profile {

void ProfileLexer::restart() {
    state_ = State::LineStart;
    listing_ = false;
    readerDone_ = false;
}

bool ProfileLexer::feed(std::string_view text) {
    readerDone_ = reader_.done();
    std::size_t i = 0;
    while (i < text.size() && !readerDone_) {
        auto b = static_cast<unsigned char>(text[i]);
        switch (state_) {
            case State::LineStart:
                if (IsBlank(b) || IsLineEnd(b)) break;
                if (b == '[') {
                    state_ = State::Section;
                    field_.reset(reader_.sectionNameCap());
                } else if (b == ';' || !reader_.readsKeys()) {
                    state_ = State::SkipLine;
                } else {
                    startKey(b);
                }
                break;
            case State::Section:
                if (field_.full() && !IsLineEnd(b)) {  // too long to match: only a later "]" matters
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
                if (IsLineEnd(b)) state_ = State::LineStart;  // no "=": not a key
                else if (b == '=') endKeyName();
                else pushKeyByte(b);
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
                if (end == text.size()) return reader_.done();
                i = end;
                state_ = State::LineStart;
                break;
            }
        }
        ++i;
    }
    return reader_.done();
}

void ProfileLexer::finish() {
    if (state_ == State::Section) endSectionLine();
    if (state_ == State::Value) endValue();
    state_ = State::LineStart;
}

void ProfileLexer::startKey(unsigned char first) {
    state_ = State::Key;
    field_.reset(reader_.keyNameCap());
    const std::optional<std::size_t> listCap = reader_.keyListCap();
    listing_ = listCap.has_value();
    if (listing_) listName_.reset(*listCap);
    if (first == '=') endKeyName();  // the name ends before it starts
    else pushKeyByte(first);
}

void ProfileLexer::pushKeyByte(unsigned char b) {
    field_.push(b);
    if (listing_) listName_.push(b);
}

void ProfileLexer::endSectionLine() {
    state_ = State::LineStart;
    reader_.sectionLine(field_);
    readerDone_ = reader_.done();
}

void ProfileLexer::endKeyName() {
    state_ = State::SkipLine;
    if (field_.text().empty() && !field_.overflow()) return;  // no name: not a key
    if (reader_.keyLine(field_, listing_ ? &listName_ : nullptr)) {
        state_ = State::Value;
        field_.reset(kMaxValueChars + 1);  // one more for an opening quote
    }
    readerDone_ = reader_.done();
}

// The value without its outer blanks and without one pair of matching outer quotes.
void ProfileLexer::endValue() {
    state_ = State::LineStart;
    std::string_view text = field_.text();
    const bool longer = field_.overflow();
    if (!text.empty() && (text.front() == '"' || text.front() == '\'') && (longer || field_.chars() >= 2) &&
        field_.lastChar() == text.substr(0, 1)) {
        text.remove_prefix(1);
        if (!longer) text.remove_suffix(1);
    }
    reader_.keyValue(utf8::CutToChars(text, kMaxValueChars));
    readerDone_ = reader_.done();
}

}  // namespace tovrin::profile
