// What a Linux program on a disc is made for.
#include "check/LinuxProgram.h"

#include <cstring>
#include <string_view>

#include "platform/SystemFiles.h"

namespace tovrin::check {
namespace {

// ELF's numbers, from its 64-bit little-endian form (the only one x86-64 has).
constexpr std::size_t kHeaderSize = 64;
// A 64-bit ELF section header is 64 bytes; SectionAt reads its fields at fixed offsets within that
// size.
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kVersionNeedsSection = 0x6ffffffe;  // SHT_GNU_verneed
constexpr std::uint32_t kStringsSection = 3;                // SHT_STRTAB
constexpr std::uint16_t kMachineX86_64 = 62;
// Before reading an entry, the loops check that this many bytes remain.
constexpr std::size_t kNeedSize = 16;  // Elf64_Verneed and Elf64_Vernaux alike

// Limits far above any real program's, so that a made-up file costs little to read.
constexpr std::uint64_t kMostSections = 4096;
// These caps bound how much is read for one section and how many version names are looked at.
constexpr std::uint64_t kMostNeedsBytes = 64 * 1024;
constexpr std::uint64_t kMostStringBytes = 4 * 1024 * 1024;
constexpr int kMostNeeds = 4096;

// Fields that would run past the bytes read as zero. Checking at <= size first keeps size - at
// from wrapping. For 20 bytes, a uint16 at 18 is read and one at 19 gives 0.
template <typename T>
T Get(const std::string& bytes, std::uint64_t at) {
    T value{};
    if (at <= bytes.size() && sizeof value <= bytes.size() - at) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;  // x86-64 and this checker's own machine are both little-endian
}

// Reached for any machine but x86-64, and for x86-64 in a 32-bit file. wide tells the RISC-V forms
// apart, which share one machine number.
std::string ForMachine(std::uint16_t machine, bool wide) {
    switch (machine) {
        case 3: return "for 32-bit x86 PCs";
        case 40: return "for 32-bit ARM";
        case 183: return "for 64-bit ARM";
        case 243: return wide ? "for 64-bit RISC-V" : "for 32-bit RISC-V";
        case 8: return "for MIPS";
        case 20: return "for 32-bit PowerPC";
        case 21: return "for 64-bit PowerPC";
        case 22: return "for IBM Z";
        case kMachineX86_64: return "a 32-bit x86-64 (x32) program";
        default: return "for a processor other than a PC's (ELF machine " + std::to_string(machine) + ")";
    }
}

// The byte at offset 7 of the ELF identification names the target system.
std::string ForSystem(unsigned char system) {
    switch (system) {
        case 2: return "for NetBSD, not for Linux";
        case 6: return "for Solaris, not for Linux";
        case 9: return "for FreeBSD, not for Linux";
        case 12: return "for OpenBSD, not for Linux";
        default: return "for a system other than Linux (ELF system " + std::to_string(system) + ")";
    }
}

// What the header says the program is for, when that is not x86-64 Linux.
std::string NotForPc(const std::string& header) {
    constexpr std::string_view kMagic{
        "\x7F"
        "ELF",
        4};
    // The header may be shorter than kHeaderSize when the file itself is.
    if (!header.starts_with(kMagic)) return "not an ELF program";
    // Twenty bytes reach the machine field at 18-19, enough to name a 32-bit or foreign program
    // before the full 64-byte header is needed.
    if (header.size() < 20) return "cut short inside its ELF header";
    // Byte 4 gives the class (1 for 32 bits, 2 for 64) and byte 5 the byte order (1 for
    // little-endian).
    const auto wide = static_cast<unsigned char>(header[4]), order = static_cast<unsigned char>(header[5]);
    if (wide != 1 && wide != 2) return "a damaged ELF file (of neither 32 nor 64 bits)";
    if (order != 1) return "for a big-endian processor, not for PCs";
    const auto machine = Get<std::uint16_t>(header, 18);
    if (wide != 2 || machine != kMachineX86_64) return ForMachine(machine, wide == 2);
    if (header.size() < kHeaderSize) return "cut short inside its ELF header";
    // 0 is the System V mark most Linux programs carry, 3 GNU/Linux's own.
    const auto system = static_cast<unsigned char>(header[7]);
    if (system != 0 && system != 3) return ForSystem(system);
    const auto type = Get<std::uint16_t>(header, 16);
    // Type 2 is an executable and 3 a shared object, which position-independent programs also are.
    if (type != 2 && type != 3) return "not a program but another kind of ELF file (an object file or a core dump)";
    // An empty string means x86-64 Linux, the only case in which the version needs are read.
    return {};
}

// "GLIBC_2.34" as {2, 34}; empty for any other name (GLIBC_PRIVATE among them).
std::vector<int> GlibcVersion(const std::string& name) {
    constexpr std::string_view kPrefix = "GLIBC_";
    if (!name.starts_with(kPrefix)) return {};
    std::vector<int> version;
    std::size_t at = kPrefix.size();
    while (true) {
        std::size_t end = at;
        while (end < name.size() && end - at < 6 && name[end] >= '0' && name[end] <= '9') ++end;
        if (end == at || version.size() == 4) return {};
        version.push_back(std::stoi(name.substr(at, end - at)));
        if (end == name.size()) return version;
        if (name[end] != '.') return {};
        at = end + 1;
    }
}

struct Section {
    std::uint32_t type = 0;
    std::uint64_t offset = 0, size = 0;
    std::uint32_t link = 0, info = 0;
};

// Callers pass an index below the count whose headers were read in full.
Section SectionAt(const std::string& headers, std::uint64_t index) {
    const std::uint64_t at = index * kSectionHeaderSize;
    return {Get<std::uint32_t>(headers, at + 4), Get<std::uint64_t>(headers, at + 24),
            Get<std::uint64_t>(headers, at + 32), Get<std::uint32_t>(headers, at + 40),
            Get<std::uint32_t>(headers, at + 44)};
}

// The NUL-ended string at offset in a string section; empty when it runs off its end.
std::string StringAt(const std::string& strings, std::uint32_t offset) {
    if (offset >= strings.size()) return {};
    // A string with no NUL before the section's end also gives empty.
    const std::size_t end = strings.find('\0', offset);
    return end == std::string::npos ? std::string() : strings.substr(offset, end - offset);
}

// Reads the version needs: Elf64_Verneed entries, each followed by a chain of
// Elf64_Vernaux, linked by offsets relative to the entry that holds them.
void ReadGlibcNeeds(const ReadAt& read, const std::string& header, LinuxProgram& program) {
    // These are the standard 64-bit ELF header fields: the section header table's offset, each
    // entry's size and the number of entries.
    const auto tableOffset = Get<std::uint64_t>(header, 40);
    const auto entrySize = Get<std::uint16_t>(header, 58);
    const auto count = Get<std::uint16_t>(header, 60);
    // 0 sections, or more than 0xff00 counted elsewhere: nothing to read either way.
    if (count == 0 || count > kMostSections || entrySize != kSectionHeaderSize) return;
    const std::string headers = read(tableOffset, std::size_t{count} * kSectionHeaderSize);
    // A short read of the table skips the needs entirely.
    if (headers.size() != std::size_t{count} * kSectionHeaderSize) return;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Section needs = SectionAt(headers, i);
        // A needs section's link must name a section within this table; that section holds its
        // strings.
        if (needs.type != kVersionNeedsSection || needs.size > kMostNeedsBytes || needs.link >= count) continue;
        const Section names = SectionAt(headers, needs.link);
        if (names.type != kStringsSection || names.size > kMostStringBytes) continue;
        const std::string table = read(needs.offset, needs.size);
        const std::string strings = read(names.offset, names.size);
        std::uint64_t entry = 0;
        int seen = 0;
        // info holds the number of Elf64_Verneed entries. seen counts the names looked at in this
        // section and stops both loops at kMostNeeds.
        for (std::uint32_t e = 0; e < needs.info && seen < kMostNeeds; ++e) {
            // Testing entry > size first keeps size - entry from wrapping. The table may be
            // shorter than its recorded size after a short read.
            if (entry > table.size() || table.size() - entry < kNeedSize) break;
            const auto auxCount = Get<std::uint16_t>(table, entry + 2);
            // The first auxiliary entry's offset is relative to the entry that holds it.
            std::uint64_t aux = entry + Get<std::uint32_t>(table, entry + 8);
            for (std::uint16_t a = 0; a < auxCount && seen < kMostNeeds; ++a, ++seen) {
                if (aux > table.size() || table.size() - aux < kNeedSize) break;
                const std::string name = StringAt(strings, Get<std::uint32_t>(table, aux + 8));
                const std::vector<int> version = GlibcVersion(name);
                // Vectors compare part by part: {2, 17} < {2, 31} < {2, 34}, so the newest version
                // is kept along with its name.
                if (!version.empty() && version > program.glibc) {
                    program.glibc = version;
                    program.glibcName = name;
                }
                const auto next = Get<std::uint32_t>(table, aux + 12);
                // An offset of 0 ends the chain. Otherwise the next entry lies that far from this
                // one; it is a 32-bit value added to a 64-bit offset, and its bounds are checked
                // on the next pass.
                if (next == 0) break;
                aux += next;
            }
            const auto next = Get<std::uint32_t>(table, entry + 12);
            if (next == 0) break;
            entry += next;
        }
    }
}

}  // namespace

LinuxProgram ReadLinuxProgram(const ReadAt& read) {
    LinuxProgram program;
    const std::string header = read(0, kHeaderSize);
    program.notForPc = NotForPc(header);
    // Needs are read only for a header already found to be x86-64 Linux.
    if (program.notForPc.empty()) ReadGlibcNeeds(read, header, program);
    return program;
}

LinuxProgram ReadLinuxProgram(const std::string& path) {
    system::InputFile file;
    // When the file cannot be opened, every field of the result is empty.
    if (!file.open(path, system::OpenMode::RegularOnly)) return {};
    return ReadLinuxProgram([&file](std::uint64_t offset, std::size_t count) {
        std::string bytes(count, '\0');
        std::size_t filled = 0;
        // A failed seek gives no bytes, which the readers handle like a short read.
        if (!file.seek(offset)) return std::string();
        while (filled < count) {
            const std::ptrdiff_t n = file.read(bytes.data() + filled, count - filled);
            // A read may fill less than was asked, so the loop continues until count bytes are
            // read. Zero or a negative result stops it, and the bytes filled so far are returned.
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
        bytes.resize(filled);
        return bytes;
    });
}

}  // namespace tovrin::check
