#include "platform/ProgramInfo.h"
#include "platform/SystemEditor.h"

#include <windows.h>

namespace platform {
namespace {

// The executable's full path; the buffer grows until the name is no longer cut.
std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::u16string ToU16(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::filesystem::path ProgramFolderPath() {
  const std::wstring exe = ExecutablePath();
  std::size_t separator = exe.find_last_of(L"\\/");
  if (separator == std::wstring::npos)
    return std::filesystem::path();
  // At a drive root ("Z:\sorvane.exe", or "\\?\Z:\sorvane.exe") the folder keeps its
  // separator: "Z:" alone would name the current folder of drive Z.
  const bool isDriveRoot = separator >= 2 && exe[separator - 1] == L':';
  return exe.substr(0, isDriveRoot ? separator + 1 : separator);
}

std::filesystem::path ExecutableStem() {
  const std::wstring exe = ExecutablePath();
  std::size_t separator = exe.find_last_of(L"\\/");
  std::wstring_view name = std::wstring_view(exe).substr(separator + 1);  // npos + 1 is 0
  std::size_t dot = name.rfind(L'.');
  return std::wstring(dot == std::wstring_view::npos ? name : name.substr(0, dot));
}

std::u16string ProgramFolder() {
  return ToU16(ProgramFolderPath().native());
}

std::u16string ExecutableName() {
  return ToU16(ExecutableStem().native());
}

std::u16string SystemEditor() {
  return u"C:\\WINDOWS\\system32\\notepad.exe";
}

std::uint32_t TickCount() {
  return GetTickCount();
}

std::uint32_t CoarseTickCount() {
  return GetTickCount();
}

unsigned UsableProcessorCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
    return 1;
  unsigned count = 0;
  for (; process != 0; process &= process - 1)
    ++count;
  return count;
}

}  // namespace platform
