#include "ui/win32/BrowseDirectorysOnly.h"

#include <commctrl.h>
#include <shlobj.h>

#include "ui/win32/Dialogs.h"
#include "ui/win32/WideText.h"

namespace {

// BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT
constexpr UINT kBrowseFlags = 7;

// The file-system path of an item list, or "" for a virtual item without one.
std::wstring PathOf(PCIDLIST_ABSOLUTE items) {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(items, path))
    return {};
  return path;
}

// Wine's browser finds the folder to select by comparing each step of its path with the tree's
// items, access times included, and reading the folders on the way to list them can change
// those times: a first request may then find no item and select nothing, which leaves the
// dialog on the desktop. A request repeated at once compares times that no longer change.
constexpr int kSelectionAttempts = 4;

// Whether the browser's tree has a selected item; true when the dialog has no tree to ask.
bool HasSelection(HWND dialog) {
  HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
  return tree == nullptr || TreeView_GetSelection(tree) != nullptr;
}

void SelectInitialFolder(HWND dialog, LPARAM folder) {
  for (int attempt = 0; attempt < kSelectionAttempts; ++attempt) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, folder);
    if (HasSelection(dialog))
      return;
  }
}

}  // namespace

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    SelectInitialFolder(dialog, data);
  } else if (message == BFFM_SELCHANGED) {
    const std::wstring path = PathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
    if (!path.empty())
      SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
  return 0;
}

// The initial folder reaches the callback as its data, rather than through a variable that
// every browser would share.
std::u16string BrowseForFolder(HWND owner, const std::u16string& title,
                               const std::u16string& initialDir) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = Wide(title);
  info.ulFlags = kBrowseFlags;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(Wide(initialDir));
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr)
    return {};
  const std::wstring path = PathOf(chosen);
  CoTaskMemFree(chosen);
  return FromWide(path);
}

std::u16string SystemFolderBrowser::BrowseForFolder(HWND owner, const std::u16string& title,
                                                    const std::u16string& initialDir) {
  return ::BrowseForFolder(owner, title, initialDir);
}
