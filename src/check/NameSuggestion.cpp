// Name suggestions by edit distance.
#include "check/NameSuggestion.h"

#include <algorithm>
#include <vector>

#include "config/Utf8.h"

namespace tovrin::check {
namespace {

// Letters to change, insert or delete to turn a into b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // One row of the edit-distance table: row[j] is the distance from the first i bytes of a to
    // the first j bytes of b. diagonal keeps the previous row's value at j-1. "titel" to "title"
    // gives 2. Bytes are compared, so each byte of a multi-byte letter counts on its own.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string Suggestion(const std::string& name, const std::set<std::string>& known, const std::string& open,
                       const std::string& close) {
    const std::string lower = utf8::ToLower(name);
    std::string best;
    // Starting at 3 accepts only distances 0 to 2. The strict < keeps the first nearest name in
    // set order when two are equally near.
    std::size_t bestDistance = 3;
    for (const std::string& candidate : known) {
        std::size_t d = EditDistance(lower, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best.empty() ? "" : " (did you mean " + open + best + close + "?)";
}

}  // namespace tovrin::check
