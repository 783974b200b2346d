// Decoders that turn a file's bytes, arriving in pieces, into UTF-8 text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tovrin::profile {

class TextDecoder {
public:
    virtual ~TextDecoder() = default;
    // Appends the UTF-8 text of the next piece to out (out is cleared first).
    // A character split between pieces comes out with the later piece.
    virtual void decode(std::string_view piece, std::string& out) = 0;
    // The end of the file: appends what an unfinished character leaves.
    virtual void finish(std::string& out) = 0;
};

// UTF-16 after its byte-order mark; unpaired surrogates become U+FFFD.
std::unique_ptr<TextDecoder> MakeUtf16Decoder(bool bigEndian);
// UTF-8 whose broken sequences become U+FFFD.
std::unique_ptr<TextDecoder> MakeUtf8Decoder();
// A Windows code page (1252, 1251, 932 ...) through the system's converter (1252 when
// the system has not got it); bytes it does not define
// become U+FFFD.
std::unique_ptr<TextDecoder> MakeCodePageDecoder(int codePage);

}  // namespace tovrin::profile
