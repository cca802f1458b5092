// The keywords of the scenery command language that the help viewer offers, in
// the order of its list.
#pragma once
#include <array>
#include <string_view>

namespace kvguide {

// The compiler's own keywords first, then the other keywords the shell writes
// into source files, so that every topic of the help file can be chosen.
inline constexpr int kCompilerKeywordCount = 37;
inline constexpr int kKeywordCount = kCompilerKeywordCount + 23;
// Each exactly eight characters, blank padded.
extern const std::array<std::string_view, kKeywordCount> KeywordTable;

}  // namespace kvguide
