#include "cli/ConsoleView.h"

#include <utility>

#include "cli/ResultBytes.h"
#include "platform/Utf8.h"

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
  WriteLine(stdout, ResultBytes(result));
}

void ConsoleView::ShowCriticalMessage(const std::u16string& text) {
  std::fflush(stdout);
  WriteLine(stderr, platform::EncodeUtf8(text));
}
