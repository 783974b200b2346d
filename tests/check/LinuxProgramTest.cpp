// What a Linux program on a disc is made for, read from its ELF header and version
// needs: made-up files of every shape, damaged ones, and the program this build makes.
#include "check/LinuxProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "check/ElfFixture.h"

// Where this build makes the Linux program, this is a glibc system.
#ifdef TOVRIN_PROGRAM
#include <gnu/libc-version.h>
#endif

namespace tovrin::check {
namespace {

using test::ElfLayout;
using test::ElfProgram;
using test::Put;

// Reads from bytes as a file would, and counts what was asked for.
struct FileBytes {
    // The file's content, which the reader reads at call time through its captured pointer, so
    // edits made before the read are what it sees.
    std::string bytes;
    // Running total of bytes requested, including requests that start past the end or run over it.
    // The damage test uses it to show that a declared size is not fetched whole.
    std::uint64_t asked = 0;
    // The returned function captures this, so the FileBytes must outlive every call to it. Read
    // and the tests keep it as a local for the whole ReadLinuxProgram call.
    ReadAt reader() {
        return [this](std::uint64_t offset, std::size_t count) {
            asked += count;
            // An offset at or past the end yields an empty string, where substr would throw for
            // one past the size. A read that starts inside comes back short, since substr clips
            // the count, which is how a cut-short file looks to the reader.
            if (offset >= bytes.size()) return std::string();
            return bytes.substr(offset, count);
        };
    }
};

// Wraps the bytes for a single read; the count of bytes asked for is dropped here.
LinuxProgram Read(const std::string& bytes) {
    FileBytes file{bytes};
    return ReadLinuxProgram(file.reader());
}

TEST(LinuxProgramTest, TellsWhatTheProgramIsMadeForAndTheNewestGlibcItNeeds) {
    struct Case {
        const char* name;
        std::string bytes;
        // Empty when the reader finds the program fit for a PC, otherwise the exact sentence it
        // gives.
        const char* notForPc;
        // The newest GLIBC_ version needed, as its numbers, or empty when none counts. Comparing
        // as numbers makes {2, 10, 1} newer than {2, 3, 4}, since 10 > 3, where comparing the text
        // would pick 2.3.4.
        std::vector<int> glibc;
    } cases[] = {
        {"no needs read (none, or no sections)", ElfProgram(), "", {}},
        {"the oldest systems' glibc",
         ElfProgram({.needs = {{"libc.so.6", {"GLIBC_2.2.5", "GLIBC_2.31", "GLIBC_PRIVATE"}},
                               {"libstdc++.so.6", {"GLIBCXX_3.4.29", "CXXABI_1.3.13"}}}}),
         "",
         {2, 31}},
        {"the newest among every library's needs",
         ElfProgram({.needs = {{"libc.so.6", {"GLIBC_2.34", "GLIBC_2.4"}}, {"libm.so.6", {"GLIBC_2.35"}}}}),
         "",
         {2, 35}},
        {"glibc 2.3.4 is older than 2.31",
         ElfProgram({.needs = {{"libc.so.6", {"GLIBC_2.3.4", "GLIBC_2.10.1"}}}}),
         "",
         {2, 10, 1}},
        {"a program marked GNU/Linux", ElfProgram({.system = 3}), "", {}},
        {"a fixed-address program", ElfProgram({.type = 2}), "", {}},
        {"64-bit ARM", ElfProgram({.machine = 183}), "for 64-bit ARM", {}},
        {"32-bit x86", ElfProgram({.wide = 1, .machine = 3}), "for 32-bit x86 PCs", {}},
        {"x32", ElfProgram({.wide = 1}), "a 32-bit x86-64 (x32) program", {}},
        {"an unknown machine",
         ElfProgram({.machine = 9999}),
         "for a processor other than a PC's (ELF machine 9999)",
         {}},
        {"big-endian", ElfProgram({.order = 2, .machine = 0x1500}), "for a big-endian processor, not for PCs", {}},
        {"FreeBSD", ElfProgram({.system = 9}), "for FreeBSD, not for Linux", {}},
        {"an object file",
         ElfProgram({.type = 1}),
         "not a program but another kind of ELF file (an object file or a core dump)",
         {}},
        {"a class that is neither", ElfProgram({.wide = 7}), "a damaged ELF file (of neither 32 nor 64 bits)", {}},
        {"cut short before the machine", ElfProgram().substr(0, 12), "cut short inside its ELF header", {}},
        {"cut short after it", ElfProgram().substr(0, 40), "cut short inside its ELF header", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LinuxProgram program = Read(c.bytes);
        EXPECT_EQ(program.notForPc, c.notForPc);
        EXPECT_EQ(program.glibc, c.glibc);
    }
}

// A damaged or made-up table costs little to read and gives no version it does not
// name in full; the needs before the damage still count.
TEST(LinuxProgramTest, DamagedNeedsAreReadWithinTheFileAndTheLimits) {
    // ElfProgram fills this with where it put the section headers, the needs and their strings, so
    // the cases below can aim at single fields.
    ElfLayout at;
    const std::string good =
        ElfProgram({.needs = {{"libc.so.6", {"GLIBC_2.17", "GLIBC_2.34"}}, {"libm.so.6", {"GLIBC_2.29"}}}}, &at);
    // Section headers are 64 bytes each in a 64-bit ELF file, so these are the headers at index 2
    // and index 1. The offsets the cases add are the standard fields: +4 a section's type, +24 its
    // offset, +32 its size, +40 its link to the strings section, and +44 its count of needs.
    const std::size_t shoff = at.sectionHeaders, needs = shoff + 128, strings = shoff + 64;
    struct Case {
        const char* name;
        std::size_t at;
        std::uint64_t value;
        // Size in bytes of the overwritten field. In a need record, +2 is its version count, +8
        // its first version's offset and +12 the next need. In a version record, +8 is the name
        // and +12 the next version.
        int width;
        std::vector<int> glibc;
    } cases[] = {
        {"no section table", 40, 0, 8, {}},
        {"the section table past the end", 40, 1ull << 62, 8, {}},
        {"the section table at the very last offset", 40, ~0ull, 8, {}},
        {"65535 sections", 60, 0xffff, 2, {}},
        {"sections of the wrong size", 58, 40, 2, {}},
        {"the needs' strings section out of range", needs + 40, 77, 4, {}},
        {"the needs' strings not a string section", strings + 4, 1, 4, {}},
        {"a huge needs section", needs + 32, 1ull << 40, 8, {}},
        {"a huge strings section", strings + 32, 1ull << 40, 8, {}},
        {"the needs past the end", needs + 24, 1ull << 40, 8, {}},
        {"four billion needs", needs + 44, 0xffffffff, 4, {2, 34}},
        {"only the first need counted", needs + 44, 1, 4, {2, 34}},
        {"a need whose versions start past the section", at.needs + 8, 0xfffffff0, 4, {2, 29}},
        {"a next need past the section", at.needs + 12, 0xfffffff0, 4, {2, 34}},
        {"65535 versions in the first need", at.needs + 2, 0xffff, 2, {2, 34}},
        {"a next version past the section", at.needs + 16 + 12, 0xfffffff0, 4, {2, 29}},
        {"a name past the strings", at.needs + 32 + 8, 0xfffffff0, 4, {2, 29}},
        {"a name at the strings' last byte", at.needs + 32 + 8, at.needs - at.strings - 1, 4, {2, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileBytes file{good};
        if (c.width == 2) Put<std::uint16_t>(file.bytes, c.at, static_cast<std::uint16_t>(c.value));
        if (c.width == 4) Put<std::uint32_t>(file.bytes, c.at, static_cast<std::uint32_t>(c.value));
        if (c.width == 8) Put<std::uint64_t>(file.bytes, c.at, c.value);
        const LinuxProgram program = ReadLinuxProgram(file.reader());
        EXPECT_EQ(program.notForPc, "");
        // For example, when the first need's versions point past the section, libc's 2.17 and 2.34
        // are lost but libm's 2.29 still counts, giving {2, 29}.
        EXPECT_EQ(program.glibc, c.glibc);
        // 5u << 20 is 5,242,880 bytes. The cases that declare 1 << 40 bytes pass only if the
        // reader asks for far less than the declared size.
        EXPECT_LT(file.asked, 5u << 20);
    }
    // A name that runs to the end of the strings without its closing NUL.
    FileBytes file{good};
    // Everything from the needs' offset on is dropped, and no version may come out of what
    // remains.
    file.bytes.resize(at.needs);
    const LinuxProgram program = ReadLinuxProgram(file.reader());
    EXPECT_EQ(program.glibc, std::vector<int>{});
}

TEST(LinuxProgramTest, GlibcNamesMustBeWholeVersions) {
    for (const char* name : {"GLIBC_", "GLIBC_2.", "GLIBC_.34", "GLIBC_2..34", "GLIBC_2.34x", "GLIBC_9999999.1",
                             "GLIBC_2.3.4.5.6", "glibc_2.99", "GLIBC_PRIVATE", "XGLIBC_2.99"}) {
        SCOPED_TRACE(name);
        // Each malformed name stands beside GLIBC_2.17 and the answer must stay {2, 17}. A bad
        // name counts for nothing: it neither fails the read nor beats 2.17, as GLIBC_2.34x or
        // glibc_2.99 would if read loosely.
        EXPECT_EQ(Read(ElfProgram({.needs = {{"libc.so.6", {"GLIBC_2.17", name}}}})).glibc, (std::vector<int>{2, 17}));
    }
}

// The program this build makes needs the glibc it was built with, as every program
// linked on that system does from 2.34 on; the portable build needs 2.31 at most.
TEST(LinuxProgramTest, ReadsTheProgramsThisTreeBuilds) {
#ifdef TOVRIN_PROGRAM
    // The path form of the reader, used on the file this build produced.
    const LinuxProgram program = ReadLinuxProgram(std::string(TOVRIN_PROGRAM));
    EXPECT_EQ(program.notForPc, "");
    std::vector<int> system;
    int major = 0, minor = 0;
    // %d.%d takes only the major and minor numbers, so 2.35 gives {2, 35}. The assert stops the
    // test when the string does not yield both.
    ASSERT_EQ(std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor), 2);
    system = {major, minor};
    // Vectors compare element by element, so {2, 34} is at most {2, 35}. The program may need no
    // glibc newer than the one it was built on.
    EXPECT_LE(program.glibc, system);
    if (system >= std::vector<int>{2, 34}) {
        EXPECT_GE(program.glibc, (std::vector<int>{2, 34}));
    }
    const std::filesystem::path portable = std::filesystem::path(TOVRIN_TEST_DATA) / "../../build-portable/tovrin";
    // The portable build is checked only where it has been made beside this tree.
    if (std::filesystem::exists(portable)) {
        const LinuxProgram built = ReadLinuxProgram(portable.string());
        EXPECT_EQ(built.notForPc, "");
        EXPECT_FALSE(built.glibc.empty());
        // Its need must be present and no newer than kGlibcFloor.
        EXPECT_LE(built.glibc, kGlibcFloor);
    }
#else
    // Reported as skipped rather than passed.
    GTEST_SKIP() << "this build makes no Linux program";
#endif
}

}  // namespace
}  // namespace tovrin::check
