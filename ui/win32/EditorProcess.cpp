#include "ui/win32/EditorProcess.h"

#include "platform/ProcessStart.h"

bool EditorProcess::Launch(const std::filesystem::path& editor, const std::filesystem::path& file) {
  return platform::StartDetached(editor, file);
}
