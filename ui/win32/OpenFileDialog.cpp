#include "ui/win32/OpenFileDialog.h"

#include <commdlg.h>

#include <vector>

#include "ui/win32/Dialogs.h"
#include "ui/win32/WideText.h"

namespace {

// Room for a long path; the name box starts empty.
constexpr DWORD kPathBuffer = 32768;
constexpr DWORD kTitleBuffer = 256;

}  // namespace

std::u16string EditorFilter() {
  static constexpr char16_t kFilter[] = u"程序\0*.exe\0所有文件\0*.*\0";
  return std::u16string(kFilter, std::size(kFilter) - 1);
}

// The record in its original size, without the fields later versions added.
std::u16string ShowOpenFileDialog(HWND owner, const std::u16string& filter,
                                  const std::u16string& title) {
  std::vector<wchar_t> file(kPathBuffer, L'\0');
  std::vector<wchar_t> fileTitle(kTitleBuffer, L'\0');
  OPENFILENAMEW record{};
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  record.hwndOwner = owner;
  record.hInstance = GetModuleHandleW(nullptr);
  record.lpstrFilter = Wide(filter);
  record.lpstrFile = file.data();
  record.nMaxFile = kPathBuffer;
  record.lpstrFileTitle = fileTitle.data();
  record.nMaxFileTitle = kTitleBuffer;
  record.lpstrTitle = Wide(title);
  if (!GetOpenFileNameW(&record))
    return {};
  return FromWide(file.data());
}

std::u16string SystemFileChooser::ShowOpenFileDialog(HWND owner, const std::u16string& filter,
                                                     const std::u16string& title) {
  return ::ShowOpenFileDialog(owner, filter, title);
}
