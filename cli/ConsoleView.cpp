#include "cli/ConsoleView.h"

#include <limits>
#include <utility>
#include <vector>

#include "cli/ResultBytes.h"
#include "platform/Utf8.h"
#include "search/MatchingLines.h"
#include "search/ResultTip.h"

namespace {

void WriteLine(std::FILE* stream, std::string line) {
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
}

}  // namespace

ConsoleView::ConsoleView(std::u16string folder, std::u16string filter, std::u16string pattern)
    : folder_(std::move(folder)), filter_(std::move(filter)), pattern_(std::move(pattern)) {}

std::u16string ConsoleView::InputText(sorvane::InputBox box) const {
  switch (box) {
    case sorvane::InputBox::Folder:
      return folder_;
    case sorvane::InputBox::Filter:
      return filter_;
    case sorvane::InputBox::Pattern:
      return pattern_;
    case sorvane::InputBox::Editor:
      break;
  }
  return {};
}

void ConsoleView::FlashControl(sorvane::InputBox box, std::int16_t) {
  flashed_ = box;
}

void ConsoleView::AppendResult(const sorvane::SearchResult& result) {
  doubtful_ += result.doubtful;
  std::string head = ResultBytes(result);
  if (showDecoding_)
    head += ":" + platform::EncodeUtf8(sorvane::DecodingName(result.decoding)) +
            (result.doubtful ? "?" : "");
  if (!lines_) {
    WriteLine(stdout, std::move(head));
    return;
  }
  const auto print = [&](std::vector<sorvane::MatchingLine> lines) {
    for (const sorvane::MatchingLine& line : lines)
      WriteLine(stdout, head + ":" + std::to_string(line.lineNumber) + ":" +
                            platform::EncodeUtf8(line.text));
  };
  sorvane::ReadMatchingLines(
      result.nativePath, result.decoding, pattern_, print, [] { return true; },
      std::numeric_limits<std::size_t>::max());
}

void ConsoleView::ShowCriticalMessage(const std::u16string& text) {
  std::fflush(stdout);
  WriteLine(stderr, platform::EncodeUtf8(text));
}
