// What the bytes of a text file say about the encoding it was written in, when the
// profile reader would take it for something else: UTF-16 or UTF-32 without a mark
// (read as UTF-8, zero bytes and all), or UTF-8 spoilt by a few bytes of another
// encoding (the whole file then read in the code page).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovrin::check {

struct EncodingTrouble {
    std::string text;  // what the file looks like and what the program makes of it
    int line = 0;      // where it shows, when one line does; 0 for the whole file
};

// The first bytes of a file are enough: kSniffBytes of them are looked at.
constexpr std::size_t kSniffBytes = 1 << 20;
// codePage: the one the program reads a file without a mark in, for the text.
std::optional<EncodingTrouble> SniffEncoding(std::string_view bytes, int codePage);

// The first bytes of a regular file (at most count); empty when it cannot be read.
std::string ReadHead(const std::string& path, std::size_t count = kSniffBytes);

}  // namespace tovrin::check
