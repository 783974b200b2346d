// The profile syntax, byte by byte: "[section]" lines, "key=value" lines, ";" comment
// lines. It collects names and values with bounded memory and leaves what they mean to
// its reader (a lookup, an outline, an index), so every reader reads the same syntax.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "config/profile/BoundedField.h"

namespace tovrin::profile {

// A value reads as its first 2047 characters.
inline constexpr std::size_t kMaxValueChars = 2047;

// What the lines mean to one reader.
class ProfileReader {
public:
    virtual ~ProfileReader() = default;
    // How many characters of a section name are worth keeping.
    virtual std::size_t sectionNameCap() = 0;
    // A section line: its name between "[" and the last "]", without outer blanks.
    virtual void sectionLine(const BoundedField& name) = 0;
    // False where key lines mean nothing (outside every section of interest).
    virtual bool readsKeys() = 0;
    // How many characters of a key name to keep for matching it; and, when the key
    // list is being collected, for the list (which may be cut elsewhere).
    virtual std::size_t keyNameCap() = 0;
    virtual std::optional<std::size_t> keyListCap() { return std::nullopt; }
    // A key line's name (listName: the same name as the list keeps it, when listed).
    // True asks for the line's value.
    virtual bool keyLine(const BoundedField& name, const BoundedField* listName) = 0;
    // The value of the key asked for: without outer blanks, one pair of matching
    // outer quotes taken off, cut to kMaxValueChars.
    virtual void keyValue(std::string_view text) = 0;
    // True once nothing later in the file can change what the reader wants.
    virtual bool done() const { return false; }
};

class ProfileLexer {
public:
    explicit ProfileLexer(ProfileReader& reader) : reader_(reader) {}

    // Feeds the next piece of text; returns the reader's done().
    bool feed(std::string_view text);
    // The end of the file: completes the last line.
    void finish();
    // Forgets the line in progress, to read the file again from its start.
    void restart();

private:
    enum class State { LineStart, Section, Key, Value, SkipLine };

    void startKey(unsigned char first);
    void pushKeyByte(unsigned char b);
    void endSectionLine();
    void endKeyName();
    void endValue();

    ProfileReader& reader_;
    State state_ = State::LineStart;
    BoundedField field_;     // a section name, a key name or a value
    BoundedField listName_;  // the key name as the key list takes it
    bool listing_ = false;   // listName_ collects the current key name
    // The reader's done(), asked again after each line is told to it: only that can change it.
    bool readerDone_ = false;
};

}  // namespace tovrin::profile
