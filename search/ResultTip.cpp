#include "search/ResultTip.h"

#include <cstdint>
#include <string>

namespace sorvane {

namespace {

std::u16string Decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string DecodingName(Decoding decoding) {
  switch (decoding) {
    case Decoding::Utf16le:
      return u"UTF-16LE";
    case Decoding::Utf8:
      return u"UTF-8";
    case Decoding::Cp936:
      break;
  }
  return u"GB2312";
}

std::u16string ResultTipText(Decoding decoding, const std::optional<MatchLine>& line,
                             bool doubtful) {
  std::u16string tip = u"编码：" + DecodingName(decoding);
  if (doubtful) {
    tip += u'\n';
    tip += kDoubtfulMatchText;
  }
  if (line) {
    tip += u"\n第 " + Decimal(line->lineNumber) + u" 行：" + line->excerpt;
  }
  return tip;
}

std::u16string ResultTip(const SearchResult& result, std::u16string_view findText) {
  return ResultTipText(result.decoding, FindMatchLine(result.nativePath, result.decoding, findText),
                       result.doubtful);
}

}  // namespace sorvane
