#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/Decoding.h"
#include "search/MatchLine.h"
#include "search/SearchResult.h"

namespace sorvane {

// The name a decoding is shown under: "UTF-16LE", "UTF-8" or "GB2312".
std::u16string DecodingName(Decoding decoding);

// What a doubtful match's tip and lines window say of it.
inline constexpr std::u16string_view kDoubtfulMatchText = u"可能是误判：按 UTF-16LE 读出的文字";

// The tip of a result row: the decoding that matched on the first line, the doubtful note on
// the next for a doubtful match, and, when the line was found again, "第 n 行：" and its
// excerpt on the last.
std::u16string ResultTipText(Decoding decoding, const std::optional<MatchLine>& line,
                             bool doubtful = false);

// The tip of a result of a run that searched for findText; reads the file again.
std::u16string ResultTip(const SearchResult& result, std::u16string_view findText);

}  // namespace sorvane
