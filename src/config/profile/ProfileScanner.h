// The profile (INI) syntax as a streaming scanner: fed decoded UTF-8 text in pieces of
// any size, it finds one key's value or lists one section's keys, keeping only what
// the answer needs, and says when the rest of the file cannot change the answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile/ProfileLexer.h"

namespace tovrin::profile {

// The key list fills at most this many characters: every name followed by a zero,
// and one more zero at the end.
inline constexpr std::size_t kKeyListSize = 16384;

// Told of every section line and key line of a whole file, as the scan meets them,
// with its line number (from 1; "\r\n", "\n" and a lone "\r" each end a line).
class OutlineListener {
public:
    virtual ~OutlineListener() = default;
    virtual void section(std::string_view name, int line) = 0;
    virtual void key(std::string_view name, int line) = 0;
    // The scan starts again from the file's beginning: forget what was told.
    virtual void restart() = 0;
};

// Names in an outline keep at most this many characters.
inline constexpr std::size_t kOutlineNameChars = 255;

class ProfileScanner : private ProfileReader {
public:
    // key set: find that key's value in the section; key empty: list the section's keys.
    ProfileScanner(std::string section, std::optional<std::string> key);
    // The outline of the whole file: every section and every key of every section,
    // by the same syntax the lookups use. It never finishes early.
    explicit ProfileScanner(OutlineListener& outline);

    // Feeds the next piece of text; returns true once the answer is known.
    bool feed(std::string_view text);
    // The end of the file: completes the last line.
    void finish();
    // Forgets everything fed so far, to scan the file again from its start.
    void restart();

    bool done() const override { return done_; }
    // The key's value when the key was found.
    const std::optional<std::string>& value() const { return value_; }
    // The key names of the section, in file order, the last one possibly cut.
    const std::vector<std::string>& keys() const { return keys_; }

private:
    bool feedLines(std::string_view text);
    std::size_t sectionNameCap() override { return sectionChars_; }
    void sectionLine(const BoundedField& name) override;
    bool readsKeys() override { return inSection_; }
    std::size_t keyNameCap() override;
    bool keyLine(const BoundedField& name, const BoundedField* listName) override;
    void keyValue(std::string_view text) override;
    std::size_t keyListRoom() const;

    ProfileLexer lexer_{*this};
    std::string section_;
    std::optional<std::string> key_;
    std::size_t sectionChars_;
    std::size_t keyChars_;

    bool inSection_ = false;  // inside the first section of the wanted name
    bool done_ = false;
    std::optional<std::string> value_;
    std::vector<std::string> keys_;
    std::size_t keyListUsed_ = 0;
    OutlineListener* outline_ = nullptr;
    int line_ = 1;
    bool afterCarriageReturn_ = false;
};

}  // namespace tovrin::profile
