// Replays the fuzz targets' seeds and every input that once failed through the same
// drivers, so the normal and sanitizer builds keep them mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Goes two levels up from the test-data path and into "fuzz", which holds one folder per target
// under "corpus" and "regressions".
fs::path fuzzFolder() { return fs::path(TOVRIN_TEST_DATA).parent_path().parent_path() / "fuzz"; }

std::vector<std::uint8_t> readAll(const fs::path& file) {
    // A file that cannot be opened yields no bytes and is still replayed, as an empty input.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Target {
    const char* name;
    void (*drive)(tovrin::fuzz::Bytes);
};

// Lets gtest name a parameter in its messages by the target's name.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class FuzzInputs : public testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, EveryKeptInputIsReadWithoutFault) {
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path folder = fuzzFolder() / kind / GetParam().name;
        // A kind of folder that is missing is skipped; the check after the loop still fails the
        // test if neither kind held any file.
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::vector<std::uint8_t> bytes = readAll(entry.path());
            // Any exception a driver lets out fails the test for that input.
            EXPECT_NO_THROW(GetParam().drive(bytes)) << entry.path();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no seeds under " << fuzzFolder();
}

// The name generator uses each target's name as its test suffix, so names must be letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputs,
                         testing::Values(Target{"profile", tovrin::fuzz::ReadProfile},
                                         Target{"bitmap", tovrin::fuzz::LoadBitmap},
                                         Target{"icon", tovrin::fuzz::LoadIcon},
                                         Target{"metafile", tovrin::fuzz::PlayMetafile}),
                         [](const testing::TestParamInfo<Target>& target) { return std::string(target.param.name); });

}  // namespace
