// " (did you mean [cd title]?)": the known name nearest to a likely typo.
#pragma once

#include <set>
#include <string>

namespace tovrin::check {

// The known (lower-case) name within two letters' change of name, between open and
// close, as a note to append; empty when none is that near.
std::string Suggestion(const std::string& name, const std::set<std::string>& known, const std::string& open,
                       const std::string& close);

}  // namespace tovrin::check
