// Small ELF files made byte by byte: a header, and when asked for, the version needs
// of a dynamic program (.gnu.version_r with its string section).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tovrin::test {

// One Verneed entry: the library named in file, and one Vernaux entry for each name in versions.
struct ElfNeed {
    std::string file;                   // "libc.so.6"
    std::vector<std::string> versions;  // "GLIBC_2.34"
};

// The defaults give a 64-bit, little-endian header of type ET_DYN. With needs left empty,
// ElfProgram returns only the 64-byte file header.
struct ElfShape {
    unsigned char wide = 2;    // EI_CLASS: 2 for 64 bits
    unsigned char order = 1;   // EI_DATA: 1 for little-endian
    unsigned char system = 0;  // EI_OSABI
    std::uint16_t type = 3;    // ET_DYN, as a position-independent program
    std::uint16_t machine = 62;
    std::vector<ElfNeed> needs{};
};

// Put writes the value's bytes at offset at in the host's byte order. It grows bytes with zeros
// when the write runs past its end, so an entry can be laid out one field at a time.
template <typename T>
void Put(std::string& bytes, std::size_t at, T value) {
    if (bytes.size() < at + sizeof value) bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Offsets of the parts ElfProgram lays out, for tests that damage one of them.
struct ElfLayout {
    // strings is always 64, right after the file header. needs and sectionHeaders stay 0 when no
    // sections are written.
    std::size_t strings = 64, needs = 0, sectionHeaders = 0;
};

inline std::string ElfProgram(const ElfShape& shape = {}, ElfLayout* layout = nullptr) {
    std::string bytes(64, '\0');
    bytes.replace(0, 4,
                  "\x7F"
                  "ELF");
    bytes[4] = static_cast<char>(shape.wide);
    bytes[5] = static_cast<char>(shape.order);
    // EI_VERSION is 1. Next come e_type at 16, e_machine at 18, e_version at 20, and the header
    // size, 64, in e_ehsize at 52.
    bytes[6] = 1;
    bytes[7] = static_cast<char>(shape.system);
    Put<std::uint16_t>(bytes, 16, shape.type);
    Put<std::uint16_t>(bytes, 18, shape.machine);
    Put<std::uint32_t>(bytes, 20, 1);
    Put<std::uint16_t>(bytes, 52, 64);
    if (shape.needs.empty()) return bytes;

    // The string section opens with a zero byte, so the first name lands at offset 1 and offset 0
    // stays the empty name.
    std::string strings(1, '\0');
    auto name = [&](const std::string& text) {
        const auto at = static_cast<std::uint32_t>(strings.size());
        strings += text + '\0';
        return at;
    };
    std::string table;
    for (std::size_t n = 0; n < shape.needs.size(); ++n) {
        const ElfNeed& need = shape.needs[n];
        const std::size_t entry = table.size();
        // Each need takes 16 bytes of Verneed, followed by 16 bytes of Vernaux for each version.
        // With two versions that makes 48 bytes, with the auxiliaries at entry+16 and entry+32,
        // which is why vn_aux is always 16.
        const std::size_t size = 16 * (1 + need.versions.size());
        Put<std::uint16_t>(table, entry, 1);
        Put<std::uint16_t>(table, entry + 2, static_cast<std::uint16_t>(need.versions.size()));
        Put<std::uint32_t>(table, entry + 4, name(need.file));
        Put<std::uint32_t>(table, entry + 8, 16);
        Put<std::uint32_t>(table, entry + 12, n + 1 < shape.needs.size() ? static_cast<std::uint32_t>(size) : 0);
        for (std::size_t v = 0; v < need.versions.size(); ++v) {
            const std::size_t aux = entry + 16 * (v + 1);
            Put<std::uint32_t>(table, aux + 8, name(need.versions[v]));
            Put<std::uint32_t>(table, aux + 12, v + 1 < need.versions.size() ? 16 : 0);
        }
    }
    ElfLayout at;
    // The needs follow the strings, and three 64-byte section headers follow the needs.
    at.needs = at.strings + strings.size();
    at.sectionHeaders = at.needs + table.size();
    bytes += strings + table;
    // Sections: none, the strings, the needs.
    std::string headers(3 * 64, '\0');
    // Section 0 stays all zero, and section 1 is a string table, of type 3. Section 2 holds the
    // needs, with sh_link 1 naming the strings and sh_info giving the count of needs.
    Put<std::uint32_t>(headers, 64 + 4, 3);
    Put<std::uint64_t>(headers, 64 + 24, at.strings);
    Put<std::uint64_t>(headers, 64 + 32, strings.size());
    Put<std::uint32_t>(headers, 128 + 4, 0x6ffffffe);
    Put<std::uint64_t>(headers, 128 + 24, at.needs);
    Put<std::uint64_t>(headers, 128 + 32, table.size());
    Put<std::uint32_t>(headers, 128 + 40, 1);
    Put<std::uint32_t>(headers, 128 + 44, static_cast<std::uint32_t>(shape.needs.size()));
    bytes += headers;
    // e_shoff, e_shentsize and e_shnum point a reader at the three section headers; no program
    // headers are written.
    Put<std::uint64_t>(bytes, 40, at.sectionHeaders);
    Put<std::uint16_t>(bytes, 58, 64);
    Put<std::uint16_t>(bytes, 60, 3);
    if (layout) *layout = at;
    return bytes;
}

}  // namespace tovrin::test
