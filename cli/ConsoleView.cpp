#include "cli/ConsoleView.h"

#include <limits>
#include <utility>
#include <vector>

#include "cli/ConsoleStream.h"
#include "cli/ResultBytes.h"
#include "platform/PathText.h"
#include "platform/Utf8.h"
#include "search/MatchingLines.h"
#include "search/ResultTip.h"

ConsoleView::ConsoleView(std::filesystem::path folder, std::u16string filter,
                         std::u16string pattern, ConsoleStream& output, ConsoleStream& errors,
                         char separator)
    : folder_(std::move(folder)),
      filter_(std::move(filter)),
      pattern_(std::move(pattern)),
      output_(output),
      errors_(errors),
      separator_(separator) {}

void ConsoleView::ReportError(const std::string& text) {
  errorReported_ = true;
  output_.Flush();
  errors_.Write("sorvane-search: " + text + "\n");
  errors_.Flush();
}

std::u16string ConsoleView::InputText(sorvane::InputBox box) const {
  switch (box) {
    case sorvane::InputBox::Folder:
      return platform::DisplayText(folder_);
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
    output_.Write(head + separator_);
    return;
  }
  const auto print = [&](std::vector<sorvane::MatchingLine> lines) {
    for (const sorvane::MatchingLine& line : lines)
      output_.Write(head + ":" + std::to_string(line.lineNumber) + ":" +
                    platform::EncodeUtf8(line.text) + separator_);
  };
  sorvane::ReadMatchingLines(
      result.nativePath, result.decoding, pattern_, print, [] { return true; },
      std::numeric_limits<std::size_t>::max());
}

void ConsoleView::ShowCriticalMessage(const std::u16string& text) {
  ReportError(platform::EncodeUtf8(text));
}

void ConsoleView::ShowMissingFolder(const std::filesystem::path& folder, const std::u16string&) {
  ReportError(MessagePath(folder) + ": no such folder");
}

void ConsoleView::ShowUnreadable(const std::filesystem::path& path, unsigned long error) {
  ReportError(MessagePath(path) + ": " + SystemReason(error));
}

bool ConsoleView::PumpEvents() {
  output_.FlushIfDue();
  return !output_.Failed();
}

std::string MessagePath(const std::filesystem::path& folder) {
  std::filesystem::path::string_type native = folder.native();
  if (folder.has_relative_path() && native.back() == std::filesystem::path::preferred_separator)
    native.pop_back();
  return ResultBytes({std::filesystem::path(native), platform::DisplayText(native)});
}
