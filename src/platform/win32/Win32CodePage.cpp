// Code-page text through the system's own converter, MultiByteToWideChar.
#include <windows.h>

#include "platform/CodePageConverter.h"

namespace tovrin::platform {

namespace {

class Win32Converter : public CodePageConverter {
public:
    Win32Converter(UINT codePage, bool doubleByte) : page_(codePage), doubleByte_(doubleByte) {}

    char32_t convertByte(std::uint8_t byte) override {
        if (byte < 0x80) return byte;
        if (doubleByte_ && IsDBCSLeadByteEx(page_, byte)) return kLeadByte;
        const char32_t c = convert(&byte, 1);
        // The system hands a byte its page leaves undefined through as the C1 control
        // of the same number: that is no character of the page.
        return byte <= 0x9F && c == static_cast<char32_t>(byte) ? kNoCharacter : c;
    }
    char32_t convertPair(std::uint8_t lead, std::uint8_t trail) override {
        const std::uint8_t bytes[2] = {lead, trail};
        return convert(bytes, 2);
    }

private:
    // The character of one or two bytes; kNoCharacter when the code page defines none.
    char32_t convert(const std::uint8_t* bytes, int count) const {
        wchar_t units[4] = {};
        const int made =
            MultiByteToWideChar(page_, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), count, units, 4);
        if (made == 1 && units[0] != 0xFFFD) return units[0];
        if (made == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
            return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
        return kNoCharacter;
    }

    UINT page_;
    bool doubleByte_;
};

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePageConverter(int codePage) {
    CPINFO info{};
    if (codePage <= 0 || !IsValidCodePage(static_cast<UINT>(codePage)) ||
        !GetCPInfo(static_cast<UINT>(codePage), &info))
        return nullptr;
    return std::make_unique<Win32Converter>(static_cast<UINT>(codePage), info.MaxCharSize == 2);
}

}  // namespace tovrin::platform
