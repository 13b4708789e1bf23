#include "search/ResultExport.h"

#include <optional>

#include "platform/FileWrite.h"
#include "platform/TextUnits.h"
#include "platform/Utf8.h"
#include "search/MatchLine.h"
#include "search/ResultTip.h"

namespace sorvane {

namespace {

std::string Column(std::u16string text) {
  for (char16_t& c : text) {
    if (c == u'\t' || c == u'\r' || c == u'\n')
      c = u' ';
  }
  return platform::EncodeUtf8(text);
}

std::string Row(const SearchResult& result, std::u16string_view findText) {
  const std::optional<MatchLine> line = FindMatchLine(result.nativePath, result.decoding, findText);
  std::string row = Column(result.displayPath);
  row += '\t' + Column(DecodingName(result.decoding));
  row += '\t' + Column(result.doubtful ? u"是" : u"否");
  row += '\t' + (line ? std::to_string(line->lineNumber) : std::string());
  row += '\t' + (line ? Column(line->excerpt) : std::string());
  return row + "\r\n";
}

}  // namespace

bool SaveResultExport(const std::filesystem::path& path, std::string_view bytes) {
  switch (platform::WriteNewFile(path, bytes, {}).status) {
    case platform::NewFileStatus::Created:
      return true;
    case platform::NewFileStatus::NameTaken:
      return platform::OverwriteFile(path, bytes) == 0;
    case platform::NewFileStatus::Failed:
      break;
  }
  return false;
}

std::string ResultExportText(const std::vector<SearchResult>& results,
                             std::u16string_view findText) {
  std::string text(platform::kUtf8ByteOrderMark);
  text += platform::EncodeUtf8(u"路径\t编码\t可能误判\t行号\t行\r\n");
  for (const SearchResult& result : results)
    text += Row(result, findText);
  return text;
}

}  // namespace sorvane
