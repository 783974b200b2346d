// Windows code pages through glibc's iconv.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/CodePageConverter.h"

namespace tovrin::platform {
namespace {

class IconvConverter : public CodePageConverter {
public:
    explicit IconvConverter(iconv_t cd) : cd_(cd) {}
    ~IconvConverter() override { iconv_close(cd_); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    char32_t convertByte(std::uint8_t byte) override {
        unsigned char in[1] = {byte};
        return convert(in, 1);
    }
    char32_t convertPair(std::uint8_t lead, std::uint8_t trail) override {
        unsigned char in[2] = {lead, trail};
        return convert(in, 2);
    }

private:
    // The one character that exactly these bytes make; kLeadByte when a single byte
    // starts a longer character; otherwise kNoCharacter (also for a pair that is cut short).
    char32_t convert(unsigned char* bytes, std::size_t count) {
        unsigned char out[16];
        char* in = reinterpret_cast<char*>(bytes);
        char* o = reinterpret_cast<char*>(out);
        std::size_t inLeft = count, outLeft = sizeof out;
        std::size_t result = iconv(cd_, &in, &inLeft, &o, &outLeft);
        int error = errno;
        // Code pages that combine characters hold the last one back until flushed.
        if (result != static_cast<std::size_t>(-1)) result = iconv(cd_, nullptr, nullptr, &o, &outLeft);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (result == static_cast<std::size_t>(-1)) return error == EINVAL && count == 1 ? kLeadByte : kNoCharacter;
        if (sizeof out - outLeft != 4) return kNoCharacter;
        return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24));
    }

    iconv_t cd_;
};

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePageConverter(int codePage) {
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return std::make_unique<IconvConverter>(cd);
}

}  // namespace tovrin::platform
