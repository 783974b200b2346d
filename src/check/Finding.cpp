// Counting and grouping findings.
#include "check/Finding.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tovrin::check {
namespace {

// "12, 14-17, 20": the lines of a group's other members but the first one's, each
// once, runs of consecutive lines joined.
std::string LineList(const std::vector<Occurrence>& members) {
    std::set<int> unique;
    for (const Occurrence& member : members)
        if (member.line > 0 && member.line != members.front().line) unique.insert(member.line);
    const std::vector<int> lines(unique.begin(), unique.end());
    std::string out;
    // Each pass takes one run: j moves on while the next line is one more. For lines {12, 14, 15,
    // 16, 17, 20}: i=0 gives "12"; i=1 runs j to 4 for "14-17"; i=5 gives "20".
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(lines[i]);
        if (j > i) out += "-" + std::to_string(lines[j]);
        i = j + 1;
    }
    return out;
}

}  // namespace

// These strings are the "kind" values of the JSON report, so renaming one changes the report's
// format. Each Kind enumerator has a case; "unknown" is reached only by a value outside them.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::MenuFileMissing: return "menu-file-missing";
        case Kind::SetupError: return "setup-error";
        case Kind::MenuFileCase: return "menu-file-case";
        case Kind::CodePage: return "code-page";
        case Kind::Encoding: return "encoding";
        case Kind::UnreadSection: return "unread-section";
        case Kind::RepeatedSection: return "repeated-section";
        case Kind::RepeatedKey: return "repeated-key";
        case Kind::UnreadKey: return "unread-key";
        case Kind::MissingFile: return "missing-file";
        case Kind::CaseIgnored: return "case-ignored";
        case Kind::NoPictures: return "no-pictures";
        case Kind::MetafileStops: return "metafile-stops";
        case Kind::PictureCut: return "picture-cut";
        case Kind::Fringe: return "fringe";
        case Kind::TitleOutside: return "title-outside";
        case Kind::TitleOverButton: return "title-over-button";
        case Kind::TitleUnderRun: return "title-under-run";
        case Kind::TitleAmpersand: return "title-ampersand";
        case Kind::NoStartPage: return "no-start-page";
        case Kind::EntryWithoutPage: return "entry-without-page";
        case Kind::EntryWithoutFile: return "entry-without-file";
        case Kind::UnreachedKey: return "unreached-key";
        case Kind::WindowsOnly: return "windows-only";
        case Kind::LinuxOnly: return "linux-only";
        case Kind::NoExecuteBit: return "no-execute-bit";
        case Kind::NotForPc: return "not-for-pc";
        case Kind::NewerGlibc: return "newer-glibc";
        case Kind::AutorunProgram: return "autorun-program";
        case Kind::NoProgramFor: return "no-program-for";
    }
    return "unknown";
}

// A grouped finding adds all its members through Finding::Count, so grouping never changes the
// totals.
int CheckResult::Count(Severity severity) const {
    int count = 0;
    for (const Finding& f : findings)
        if (f.severity == severity) count += f.Count();
    return count;
}

// An unreadable folder gives 2 whatever the findings say.
int CheckResult::ExitStatus() const {
    if (!folderReadable) return 2;
    return Count(Severity::Error) > 0 ? 1 : 0;
}

// The first pass counts warnings per file and kind. The second keeps the findings' order: a group
// takes the place of its first member, and later members join it there.
void GroupRepeated(std::vector<Finding>& findings) {
    std::map<std::pair<std::string, Kind>, int> counts;
    for (const Finding& f : findings)
        if (f.severity == Severity::Warning) ++counts[{f.file, f.kind}];

    std::vector<Finding> out;
    std::map<std::pair<std::string, Kind>, std::size_t> groupAt;  // index in out
    for (Finding& f : findings) {
        const std::pair<std::string, Kind> id{f.file, f.kind};
        // Errors, and warnings whose file and kind come fewer than kGroupFrom times, pass through
        // unchanged. Only warnings reach counts[id], so the lookup finds a counted entry.
        if (f.severity != Severity::Warning || counts[id] < kGroupFrom) {
            out.push_back(std::move(f));
            continue;
        }
        // For the first member, the copy made here keeps its file, line, severity and kind. It is
        // a copy and not a move because the next line still takes the member's text.
        auto [at, isNew] = groupAt.try_emplace(id, out.size());
        if (isNew) out.push_back(f);
        out[at->second].group.push_back({f.line, std::move(f.text)});
    }
    for (auto& [id, at] : groupAt) {
        Finding& group = out[at];
        const int more = group.Count() - 1;
        group.text = group.group.front().text + " (and " + std::to_string(more) + " more like it";
        const std::string lines = LineList(group.group);
        if (!lines.empty())
            group.text += (lines.find_first_of(",-") == std::string::npos ? ", on line " : ", on lines ") + lines;
        group.text += ")";
    }
    findings = std::move(out);
}

}  // namespace tovrin::check
