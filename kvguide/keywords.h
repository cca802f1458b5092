// The keywords of the scenery command language that the help viewer offers, in
// the order of its list.
#pragma once
#include <array>
#include <string_view>

namespace kvguide {

inline constexpr int kKeywordCount = 37;
// Each exactly eight characters, blank padded.
extern const std::array<std::string_view, kKeywordCount> KeywordTable;

}  // namespace kvguide
