#include "ui/win32/ComboHistoryBox.h"

#include "ui/win32/WideText.h"

std::u16string ComboHistoryBox::Text() const {
  return WindowText(box_);
}

void ComboHistoryBox::SetText(const std::u16string& text) {
  ::SetText(box_, text);
}

std::vector<std::u16string> ComboHistoryBox::Entries() const {
  const auto count = SendMessageW(box_, CB_GETCOUNT, 0, 0);
  std::vector<std::u16string> entries;
  for (WPARAM i = 0; i < static_cast<WPARAM>(std::max<LRESULT>(count, 0)); ++i) {
    std::wstring entry(static_cast<std::size_t>(SendMessageW(box_, CB_GETLBTEXTLEN, i, 0)) + 1,
                       L'\0');
    entry.resize(static_cast<std::size_t>(
        SendMessageW(box_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
    entries.push_back(FromWide(entry));
  }
  return entries;
}

// CB_RESETCONTENT empties the edit text as well.
void ComboHistoryBox::ClearEntries() {
  const std::u16string text = Text();
  SendMessageW(box_, CB_RESETCONTENT, 0, 0);
  ComboHistoryBox::SetText(text);
}

void ComboHistoryBox::AppendEntry(const std::u16string& entry) {
  SendMessageW(box_, CB_INSERTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(Wide(entry)));
}
