// The profile syntax as a streaming indexer: fed a whole file's decoded UTF-8 text in
// pieces, it keeps what every lookup of ProfileScanner would find (the first section of
// each name, its key list, the value of the first key of each name), so one reading
// of the file answers all the lookups of a handler with the same results.
//
// Memory is bounded: names longer than kNameChars are not indexed, and once the kept
// text passes kBudgetBytes no more values or sections are kept. A question the index
// cannot answer for certain says so, and is then answered by a scan of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/profile/ProfileLexer.h"

namespace tovrin::profile {

class ProfileIndex : private ProfileReader {
public:
    static constexpr std::size_t kNameChars = 256;
    static constexpr std::size_t kBudgetBytes = 64u << 20;

    explicit ProfileIndex(std::size_t budgetBytes = kBudgetBytes) : budget_(budgetBytes) {}

    // Feeds the next piece of text; never done before the end of the file.
    bool feed(std::string_view text);
    void finish();
    void restart();

    // The answer a key's lookup would give: nullopt outside, an empty optional inside
    // when the key is absent. No answer at all (the outer nullopt) when the index
    // cannot tell.
    std::optional<std::optional<std::string>> value(std::string_view section, std::string_view key) const;
    // The key list of the section, or nullptr when the index cannot tell.
    const std::vector<std::string>* keys(std::string_view section) const;

private:
    struct Section {
        std::vector<std::string> keys;
        std::size_t keyListUsed = 0;
        bool listFull = false;
        bool valuesComplete = true;
        std::unordered_map<std::string, std::string> values;  // by lower-cased name
    };

    std::size_t sectionNameCap() override { return kNameChars; }
    void sectionLine(const BoundedField& name) override;
    bool readsKeys() override { return current_ != nullptr; }
    std::size_t keyNameCap() override { return kNameChars; }
    std::optional<std::size_t> keyListCap() override;
    bool keyLine(const BoundedField& name, const BoundedField* listName) override;
    void keyValue(std::string_view text) override;
    std::size_t keyListRoom() const;
    bool spend(std::size_t bytes);

    ProfileLexer lexer_{*this};
    Section* current_ = nullptr;                         // inside the first section of its name
    std::string pendingKey_;                             // the lower-cased name whose value is being read
    std::unordered_map<std::string, Section> sections_;  // by lower-cased name
    bool sectionsComplete_ = true;
    std::size_t budget_;
    std::size_t spent_ = 0;
    std::vector<std::string> empty_;
};

}  // namespace tovrin::profile
