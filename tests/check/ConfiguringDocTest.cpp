// The authors' reference (docs/configuring.md) names every key the program reads: the
// keys come from the program's own set-up run over the sample disc, not from a list;
// and every kind of finding the checker reports.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "check/Finding.h"
#include "check/SetupRun.h"

namespace tovrin {
namespace {

// The text under each "### `[section]`" heading of the reference.
std::map<std::string, std::string> ReferenceSections() {
    std::ifstream file(TOVRIN_TEST_DATA "/../../docs/configuring.md");
    std::map<std::string, std::string> sections;
    std::string line, current;
    while (std::getline(file, line)) {
        if (line.starts_with("### `[")) {
            current = line.substr(6, line.find("]`") - 6);
            sections[current];
        } else if (line.starts_with("#")) {
            current.clear();
        } else if (!current.empty()) {
            sections[current] += line + "\n";
        }
    }
    return sections;
}

TEST(ConfiguringDocTest, ReferenceNamesEverySectionAndKeyTheProgramReads) {
    const auto reference = ReferenceSections();
    ASSERT_FALSE(reference.empty()) << "docs/configuring.md has no section headings";

    const check::SetupRun run = check::RunSetup(TOVRIN_TEST_DATA "/../../examples/disc/");
    ASSERT_TRUE(run.failures.empty());
    for (const check::SetupRead& read : run.reads) {
        SCOPED_TRACE("[" + read.section + "] " + read.key);
        auto section = reference.find(read.section);
        ASSERT_NE(section, reference.end()) << "no \"### `[" << read.section << "]`\" heading";
        // The keys of "menu" are the author's own names.
        if (read.section == "menu") continue;
        EXPECT_NE(section->second.find("| `" + read.key + "` |"), std::string::npos) << "no table row for the key";
    }
    // The entry actions read these two, keyed by the entry's position.
    for (const char* section : {"links", "files"}) EXPECT_TRUE(reference.contains(section)) << section;
}

// The JSON report's kinds, each with its row in the reference's table.
TEST(ConfiguringDocTest, ReferenceNamesEveryKindOfFinding) {
    std::ifstream file(TOVRIN_TEST_DATA "/../../docs/configuring.md");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (int kind = 0; kind <= static_cast<int>(check::Kind::NoProgramFor); ++kind) {
        const std::string name = check::KindName(static_cast<check::Kind>(kind));
        EXPECT_NE(text.find("| `" + name + "` |"), std::string::npos) << "no table row for the kind " << name;
    }
}

}  // namespace
}  // namespace tovrin
