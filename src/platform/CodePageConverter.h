// What each system supplies to the code-page decoder (platform/CodePage.cpp): the
// conversion of one byte or one pair of bytes by the system's own converter, iconv
// on Linux (posix/IconvCodePage.cpp), MultiByteToWideChar on Windows
// (win32/Win32CodePage.cpp). CMake builds the one file for the system.
#pragma once

#include <cstdint>
#include <memory>

namespace tovrin::platform {

// One code page as the system converts it.
class CodePageConverter {
public:
    static constexpr char32_t kLeadByte = 0xFFFFFFFF;     // the byte starts a two-byte character
    static constexpr char32_t kNoCharacter = 0xFFFFFFFE;  // the bytes make no character

    virtual ~CodePageConverter() = default;
    // The character one byte makes alone, kLeadByte or kNoCharacter.
    virtual char32_t convertByte(std::uint8_t byte) = 0;
    // The character a lead byte and the byte after it make together, or kNoCharacter.
    virtual char32_t convertPair(std::uint8_t lead, std::uint8_t trail) = 0;
};

// nullptr when the system does not convert code page N.
std::unique_ptr<CodePageConverter> OpenCodePageConverter(int codePage);

}  // namespace tovrin::platform
