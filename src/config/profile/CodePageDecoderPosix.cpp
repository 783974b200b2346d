// Windows code pages through iconv, for the profile reader on POSIX systems.
#include <iconv.h>

#include <cerrno>

#include "config/Utf8.h"
#include "config/profile/TextDecoder.h"
#include "config/profile/Utf8Replacement.h"

namespace tovrin::profile {
namespace {

// Converts through one iconv descriptor that keeps its state across pieces. A multi-byte character
// cut off at the end of a piece is held in carry_ and put in front of the next piece.
class CodePageDecoder : public TextDecoder {
public:
    explicit CodePageDecoder(int codePage) {
        std::string name = "CP" + std::to_string(codePage);
        cd_ = iconv_open("UTF-8", name.c_str());
        // When the named page is unknown, CP1252 is tried. If that fails too, cd_ stays invalid
        // and convert() falls back to Latin-1.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open("UTF-8", "CP1252");
    }
    ~CodePageDecoder() override {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    void decode(std::string_view piece, std::string& out) override {
        out.clear();
        std::string_view input = piece;
        if (!carry_.empty()) {  // the start of a character cut off by the last piece
            carry_.append(piece);
            // The swap reuses joined_'s storage. The input view points into joined_, so it stays
            // valid after carry_ is cleared.
            joined_.swap(carry_);
            carry_.clear();
            input = joined_;
        }
        convert(input, out);
    }

    void finish(std::string& out) override {
        out.clear();
        // A character still incomplete at the end of the text becomes one replacement character.
        if (!carry_.empty()) out += kReplacement;
        carry_.clear();
    }

private:
    void convert(std::string_view input, std::string& out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {  // no converter at all: Latin-1
            for (char ch : input) utf8::Append(out, static_cast<unsigned char>(ch));
            return;
        }
        // One byte becomes at most 3 bytes of UTF-8 in every Windows code page.
        out.resize(input.size() * 3 + 16);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* o = out.data();
        std::size_t outLeft = out.size();
        while (inLeft > 0) {
            // A result other than -1 means iconv consumed all the input.
            if (iconv(cd_, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1)) break;
            if (errno == EINVAL) {  // a character continues in the next piece
                carry_.assign(in, inLeft);
                break;
            }
            // The output ran out: the buffer doubles and the written offset is restored, because
            // resize may move the data.
            if (errno == E2BIG) {
                std::size_t used = static_cast<std::size_t>(o - out.data());
                out.resize(out.size() * 2);
                o = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // A byte the code page does not define.
            if (outLeft < kReplacement.size()) {
                std::size_t used = static_cast<std::size_t>(o - out.data());
                out.resize(out.size() + 16);
                o = out.data() + used;
                outLeft = out.size() - used;
            }
            for (char r : kReplacement) *o++ = r;
            outLeft -= kReplacement.size();
            ++in;
            --inLeft;
            // After an undefined byte, one replacement is written and one byte skipped. The call
            // with null arguments resets the conversion state so the next byte starts afresh.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        // The buffer is trimmed to the bytes iconv actually wrote.
        out.resize(static_cast<std::size_t>(o - out.data()));
    }

    iconv_t cd_;
    std::string carry_;
    std::string joined_;
};

// A single-byte code page: every byte's text looked up once through iconv, then read
// from a table, which is several times faster than iconv on long files.
class SingleBytePageDecoder : public TextDecoder {
public:
    // Each byte from 0x80 up is converted on its own. The second iconv call flushes any pending
    // output, and a byte that yields no output maps to the replacement. The descriptor is reset
    // after every byte so no state carries over.
    explicit SingleBytePageDecoder(int codePage) {
        std::string name = "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        for (int b = 0; b < 256; ++b) {
            if (b < 0x80 || cd == reinterpret_cast<iconv_t>(-1)) {
                utf8::Append(table_[b], static_cast<char32_t>(b));  // ASCII, or Latin-1 without iconv
                continue;
            }
            char in = static_cast<char>(b);
            char out[16];
            char* inPtr = &in;
            char* outPtr = out;
            std::size_t inLeft = 1, outLeft = sizeof out;
            bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                      iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && outPtr != out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            table_[b] = ok ? std::string(out, outPtr) : std::string(kReplacement);
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }

    // Runs of ASCII are appended whole, and each byte from 0x80 up is replaced by its table entry.
    void decode(std::string_view piece, std::string& out) override {
        out.clear();
        std::size_t i = 0;
        while (i < piece.size()) {
            std::size_t run = i;
            while (run < piece.size() && static_cast<unsigned char>(piece[run]) < 0x80) ++run;
            out.append(piece.substr(i, run - i));
            if (run < piece.size()) out += table_[static_cast<unsigned char>(piece[run++])];
            i = run;
        }
    }
    // Every byte is complete in itself, so nothing is ever carried to the end.
    void finish(std::string& out) override { out.clear(); }

private:
    std::string table_[256];
};

// Only 874 and 1250 to 1258 count as single-byte pages here. Every other page goes through the
// streaming decoder.
bool IsSingleBytePage(int codePage) { return codePage == 874 || (codePage >= 1250 && codePage <= 1258); }

}  // namespace

std::unique_ptr<TextDecoder> MakeCodePageDecoder(int codePage) {
    if (IsSingleBytePage(codePage)) return std::make_unique<SingleBytePageDecoder>(codePage);
    return std::make_unique<CodePageDecoder>(codePage);
}

}  // namespace tovrin::profile
