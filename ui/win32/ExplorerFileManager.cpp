#include "ui/win32/ExplorerFileManager.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

namespace {

// The shell's item list of path, freed with the object.
class ItemList {
 public:
  explicit ItemList(const std::filesystem::path& path) : items_(ILCreateFromPathW(path.c_str())) {}
  ~ItemList() { ILFree(items_); }
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;
  PIDLIST_ABSOLUTE get() const { return items_; }

 private:
  PIDLIST_ABSOLUTE items_;
};

bool OpenAndSelect(const std::filesystem::path& path) {
  const ItemList items(path);
  return items.get() && SUCCEEDED(SHOpenFolderAndSelectItems(items.get(), 0, nullptr, 0));
}

}  // namespace

void ExplorerFileManager::ShowInFolder(const std::filesystem::path& file) {
  // The shell wants COM on the calling thread; a thread that has it already keeps its own.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (!OpenAndSelect(file)) {
    ShellExecuteW(nullptr, L"explore", file.parent_path().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  if (SUCCEEDED(com))
    CoUninitialize();
}
