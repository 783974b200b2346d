// UTF-16, UTF-8 and code-page decoders for the profile reader.
#include "config/profile/TextDecoder.h"

#include <cstdint>

#include "config/Utf8.h"
#include "config/profile/Utf8Replacement.h"
#include "config/profile/Utf8Stream.h"

namespace tovrin::profile {
namespace {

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

}  // namespace

std::unique_ptr<TextDecoder> MakeUtf16Decoder(bool bigEndian) { return std::make_unique<Utf16Decoder>(bigEndian); }
std::unique_ptr<TextDecoder> MakeUtf8Decoder() { return std::make_unique<Utf8Decoder>(); }

}  // namespace tovrin::profile
