// Code-page text decoded the same way on every system. The system's converter is
// asked once per byte (and once per pair after a lead byte, the first time that lead
// byte is met) and the answers are kept in tables: the converters are several times
// slower per byte, and the answers never change.
#include "platform/CodePage.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "platform/CodePageConverter.h"

namespace tovrin::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

class PageTable {
public:
    explicit PageTable(int codePage) : converter_(OpenCodePageConverter(codePage)) {
        for (int b = 0; b < 256; ++b) {
            char32_t c = b < 0x80 ? static_cast<char32_t>(b) : kReplacement;
            if (converter_) c = converter_->convertByte(static_cast<std::uint8_t>(b));
            single_[b] = c == CodePageConverter::kNoCharacter ? kReplacement : c;
        }
    }

    bool available() const { return converter_ != nullptr; }
    // A character, or kLeadByte.
    char32_t single(std::uint8_t b) const { return single_[b]; }
    // A character, or kNoCharacter.
    char32_t pair(std::uint8_t lead, std::uint8_t trail) {
        auto& table = pairs_[lead];
        if (!table) {
            table = std::make_unique<std::array<char32_t, 256>>();
            for (int t = 0; t < 256; ++t) (*table)[t] = converter_->convertPair(lead, static_cast<std::uint8_t>(t));
        }
        return (*table)[trail];
    }

private:
    std::unique_ptr<CodePageConverter> converter_;
    std::array<char32_t, 256> single_{};
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> pairs_;
};

// The tables are filled as they are used, from any thread.
std::mutex tablesMutex;

PageTable& TableOf(int codePage) {
    static std::map<int, std::unique_ptr<PageTable>> tables;
    auto& table = tables[codePage];
    if (!table) table = std::make_unique<PageTable>(codePage);
    return *table;
}

}  // namespace

bool CodePageAvailable(int codePage) {
    std::lock_guard lock(tablesMutex);
    return TableOf(codePage).available();
}

std::size_t DecodeCodePage(int codePage, std::span<const std::uint8_t> bytes, std::vector<CodePageChar>& out,
                           bool moreFollows) {
    std::lock_guard lock(tablesMutex);
    PageTable& table = TableOf(codePage);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char32_t c = table.single(bytes[i]);
        if (c != CodePageConverter::kLeadByte) {
            out.push_back({c, 1});
            ++i;
            continue;
        }
        if (i + 1 == bytes.size()) {
            if (moreFollows) return i;  // the pair ends in the next piece
            out.push_back({kReplacement, 1});
            return bytes.size();
        }
        const char32_t both = table.pair(bytes[i], bytes[i + 1]);
        if (both == CodePageConverter::kNoCharacter) {
            // No character: the lead byte alone is replaced and the next byte read anew.
            out.push_back({kReplacement, 1});
            ++i;
        } else {
            out.push_back({both, 2});
            i += 2;
        }
    }
    return bytes.size();
}

}  // namespace tovrin::platform
