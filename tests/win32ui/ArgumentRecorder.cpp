// A stand-in editor: writes the arguments it was started with, as the system splits its
// command line, to "arguments.txt" beside itself (UTF-16, one argument a line), then ends.

#include <windows.h>

#include <shellapi.h>

#include <string>

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring record;
  for (int i = 1; i < count; ++i)
    record += std::wstring(arguments[i]) + L'\n';
  LocalFree(arguments);

  wchar_t own[MAX_PATH * 4];
  std::wstring path(own, GetModuleFileNameW(nullptr, own, MAX_PATH * 4));
  path = path.substr(0, path.find_last_of(L'\\') + 1) + L"arguments.txt";
  // Written under another name and moved into place, so a reader never sees half of it.
  const std::wstring partial = path + L".partial";
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written,
            nullptr);
  CloseHandle(file);
  MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  return 0;
}
