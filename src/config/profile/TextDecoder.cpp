// UTF-16, UTF-8 and code-page decoders for the profile reader.
#include "config/profile/TextDecoder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "config/Utf8.h"
#include "config/profile/Utf8Stream.h"
#include "platform/CodePage.h"

namespace tovrin::profile {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

class Utf16Decoder : public TextDecoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    void decode(std::string_view piece, std::string& out) override {
        out.clear();
        for (char ch : piece) {
            if (!haveByte_) {
                byte_ = static_cast<unsigned char>(ch);
                haveByte_ = true;
                continue;
            }
            haveByte_ = false;
            auto second = static_cast<unsigned char>(ch);
            char16_t unit = bigEndian_ ? static_cast<char16_t>((byte_ << 8) | second)
                                       : static_cast<char16_t>((second << 8) | byte_);
            take(unit, out);
        }
    }

    void finish(std::string& out) override {
        out.clear();
        if (highSurrogate_) out += kReplacement;
        highSurrogate_ = 0;
        haveByte_ = false;  // an odd last byte is no character
    }

private:
    void take(char16_t unit, std::string& out) {
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
            utf8::Append(out, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate_ = 0;
            return;
        }
        if (highSurrogate_) out += kReplacement;
        highSurrogate_ = 0;
        if (unit >= 0xD800 && unit <= 0xDBFF) highSurrogate_ = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF) out += kReplacement;
        else utf8::Append(out, unit);
    }

    bool bigEndian_;
    bool haveByte_ = false;
    unsigned char byte_ = 0;
    char16_t highSurrogate_ = 0;
};

class Utf8Decoder : public TextDecoder {
public:
    void decode(std::string_view piece, std::string& out) override {
        out.clear();
        stream_.clean(piece, out);
    }
    void finish(std::string& out) override {
        out.clear();
        stream_.finishClean(out);
    }

private:
    Utf8Stream stream_;
};

// A Windows code page through the system's converter. A lead byte that ends a
// piece waits for its trail byte in the next one.
class CodePageDecoder : public TextDecoder {
public:
    explicit CodePageDecoder(int codePage)
        : codePage_(platform::CodePageAvailable(codePage) ? codePage : kFallbackPage) {}

    void decode(std::string_view piece, std::string& out) override {
        out.clear();
        if (piece.empty()) return;
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
        chars_.clear();
        chars_.reserve(bytes.size() + 1);  // at most a character a byte, and the carried pair
        if (carry_) {                      // the lead byte the last piece ended with
            std::uint8_t pair[2] = {*carry_, bytes[0]};
            // Either both bytes are used, or the first became U+FFFD and the second
            // is a lead byte in its turn.
            std::size_t pairUsed = platform::DecodeCodePage(codePage_, pair, chars_, true);
            bytes = bytes.subspan(pairUsed - 1);
            carry_.reset();
        }
        std::size_t used = platform::DecodeCodePage(codePage_, bytes, chars_, true);
        if (used < bytes.size()) carry_ = bytes[used];
        out.reserve(chars_.size() * 3);  // the code pages' characters are all in the first plane
        for (const auto& c : chars_) utf8::Append(out, c.code);
    }

    void finish(std::string& out) override {
        out.clear();
        if (carry_) out += kReplacement;
        carry_.reset();
    }

private:
    static constexpr int kFallbackPage = 1252;
    int codePage_;
    std::optional<std::uint8_t> carry_;
    std::vector<platform::CodePageChar> chars_;
};

}  // namespace

std::unique_ptr<TextDecoder> MakeUtf16Decoder(bool bigEndian) { return std::make_unique<Utf16Decoder>(bigEndian); }
std::unique_ptr<TextDecoder> MakeUtf8Decoder() { return std::make_unique<Utf8Decoder>(); }
std::unique_ptr<TextDecoder> MakeCodePageDecoder(int codePage) { return std::make_unique<CodePageDecoder>(codePage); }

}  // namespace tovrin::profile
