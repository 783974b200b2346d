// Windows code pages through glibc's iconv. Each code page is asked once per byte
// (and once per pair after a lead byte, the first time that lead byte is met) and
// the answers are kept in tables: iconv itself is several times slower per byte.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/CodePage.h"

namespace tovrin::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLeadByte = 0xFFFFFFFF;     // in the byte table: a character continues
constexpr char32_t kNoCharacter = 0xFFFFFFFE;  // in a pair table: the pair is no character

class PageTable {
public:
    explicit PageTable(int codePage) {
        std::string name = "CP" + std::to_string(codePage);
        cd_ = iconv_open("UTF-32LE", name.c_str());
        for (int b = 0; b < 256; ++b) {
            if (!available()) {
                single_[b] = b < 0x80 ? static_cast<char32_t>(b) : kReplacement;
                continue;
            }
            unsigned char in[1] = {static_cast<unsigned char>(b)};
            single_[b] = convert(in, 1, kReplacement);
        }
    }
    ~PageTable() {
        if (available()) iconv_close(cd_);
    }
    PageTable(const PageTable&) = delete;
    PageTable& operator=(const PageTable&) = delete;

    bool available() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    char32_t single(std::uint8_t b) const { return single_[b]; }

    char32_t pair(std::uint8_t lead, std::uint8_t trail) {
        auto& table = pairs_[lead];
        if (!table) {
            table = std::make_unique<std::array<char32_t, 256>>();
            for (int t = 0; t < 256; ++t) {
                unsigned char in[2] = {lead, static_cast<unsigned char>(t)};
                (*table)[t] = convert(in, 2, kNoCharacter);
            }
        }
        return (*table)[trail];
    }

private:
    // The one character that exactly these bytes make; kLeadByte when they start a
    // longer character; otherwise `none`.
    char32_t convert(unsigned char* bytes, std::size_t count, char32_t none) {
        unsigned char out[16];
        char* in = reinterpret_cast<char*>(bytes);
        char* o = reinterpret_cast<char*>(out);
        std::size_t inLeft = count, outLeft = sizeof out;
        std::size_t result = iconv(cd_, &in, &inLeft, &o, &outLeft);
        int error = errno;
        // Code pages that combine characters hold the last one back until flushed.
        if (result != static_cast<std::size_t>(-1)) result = iconv(cd_, nullptr, nullptr, &o, &outLeft);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (result == static_cast<std::size_t>(-1)) return error == EINVAL && count == 1 ? kLeadByte : none;
        if (sizeof out - outLeft != 4) return none;
        return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24));
    }

    iconv_t cd_;
    std::array<char32_t, 256> single_{};
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> pairs_;
};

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
        char32_t c = table.single(bytes[i]);
        if (c != kLeadByte) {
            out.push_back({c, 1});
            ++i;
            continue;
        }
        if (i + 1 == bytes.size()) {
            if (moreFollows) return i;
            out.push_back({kReplacement, 1});
            return bytes.size();
        }
        char32_t both = table.pair(bytes[i], bytes[i + 1]);
        if (both == kNoCharacter) {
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
