// A folder or file dropped from Explorer names the folder to search. The window accepts drops
// for all its children: the system hands a drop to the nearest window that accepts files.

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>

#include "platform/PathText.h"
#include "search/DroppedFolder.h"
#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

namespace {

// The first of the dropped paths.
std::optional<std::filesystem::path> FirstDroppedPath(HDROP drop) {
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0)
    return std::nullopt;
  std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
  path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
  if (path.empty())
    return std::nullopt;
  return std::filesystem::path(path);
}

}  // namespace

// Only the folder box changes: the histories are not touched, as with the folder picker.
void frmMain::onDropFiles(HDROP drop) {
  const std::optional<std::filesystem::path> dropped = FirstDroppedPath(drop);
  DragFinish(drop);
  if (!dropped || closing_)
    return;
  const std::optional<std::filesystem::path> folder = sorvane::DroppedFolder(*dropped);
  if (folder)
    SetText(control(ControlId::folderCmb), platform::DisplayText(*folder));
}
