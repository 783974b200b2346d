// Windows code pages through MultiByteToWideChar, for the profile reader on Windows.
#include <windows.h>

#include "config/profile/TextDecoder.h"
#include "config/profile/Utf8Replacement.h"
#include "platform/win32/WideText.h"

namespace tovrin::profile {
namespace {

class SystemCodePageDecoder : public TextDecoder {
public:
    explicit SystemCodePageDecoder(int codePage) {
        CPINFO info{};
        // An unknown code page falls back to 1252, so the decoder always has a code page the
        // system can convert.
        codePage_ = GetCPInfo(static_cast<UINT>(codePage), &info) ? static_cast<UINT>(codePage) : 1252;
        // Only code pages whose characters take at most two bytes have lead bytes tracked across
        // pieces.
        doubleByte_ = GetCPInfo(codePage_, &info) && info.MaxCharSize == 2;
    }

    void decode(std::string_view piece, std::string& out) override {
        out.clear();
        std::string_view input = piece;
        // The held-back lead byte is joined to the new piece in joined_, whose storage is reused
        // by swapping; carry_ is emptied so it can take this input's own cut-off tail.
        if (!carry_.empty()) {  // a lead byte cut off by the last piece
            carry_.append(piece);
            joined_.swap(carry_);
            carry_.clear();
            input = joined_;
        }
        // Example: five bytes ending in a lone lead byte give whole = 4; that byte waits in carry_
        // for its trail byte.
        const std::size_t whole = WholeCharacters(input);
        carry_.assign(input.substr(whole));
        convert(input.substr(0, whole), out);
    }

    void finish(std::string& out) override {
        out.clear();
        // A lead byte left at the end of the file never got its trail byte, so it reads as one
        // replacement character.
        if (!carry_.empty()) out += kReplacement;
        carry_.clear();
    }

private:
    // The length of the longest beginning that ends between two characters.
    std::size_t WholeCharacters(std::string_view input) const {
        if (!doubleByte_) return input.size();
        // The walk must start at the beginning, since lead and trail bytes can only be told apart
        // by position.
        std::size_t i = 0;
        while (i < input.size()) {
            const bool lead = IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(input[i]));
            if (lead && i + 1 == input.size()) return i;
            i += lead ? 2 : 1;
        }
        return input.size();
    }

    void convert(std::string_view bytes, std::string& out) const {
        if (bytes.empty()) return;
        const int size = static_cast<int>(bytes.size());
        // The first call only counts the UTF-16 units; the second fills a buffer of exactly that
        // size.
        const int count = MultiByteToWideChar(codePage_, 0, bytes.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(count), L'\0');
        MultiByteToWideChar(codePage_, 0, bytes.data(), size, wide.data(), count);
        out += platform::win32::Narrow(wide);
    }

    UINT codePage_ = 1252;
    bool doubleByte_ = false;
    std::string carry_;
    std::string joined_;
};

}  // namespace

std::unique_ptr<TextDecoder> MakeCodePageDecoder(int codePage) {
    return std::make_unique<SystemCodePageDecoder>(codePage);
}

}  // namespace tovrin::profile
