#pragma once
// The normalisation every user-typed list shares (address ranges, port lists):
// an en dash counts as '-', white space next to a '-' vanishes, and items are
// separated by white space, ',' or ';'.

#include <string>
#include <string_view>
#include <vector>

namespace corvane::proto {

// En dashes become '-'; every run of white space (space, tab, CR, LF) becomes
// one space, or nothing when it directly follows or precedes a '-'.
std::string normalizeTypedList(std::string_view text);

// The items of a normalised text, split at white space, ',' and ';' (runs of
// separators count as one). The views point into the given text.
std::vector<std::string_view> splitTypedList(std::string_view normalized);

} // namespace corvane::proto
