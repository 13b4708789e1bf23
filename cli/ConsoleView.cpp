#include "cli/ConsoleView.h"

#include <utility>

#include "cli/ConsoleStream.h"
#include "cli/ResultBytes.h"
#include "platform/PathText.h"
#include "platform/Utf8.h"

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
  std::string line = ResultBytes(result);
  line += separator_;
  output_.Write(line);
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
