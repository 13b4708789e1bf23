#include "Recorder.h"

#include <fstream>
#include <sstream>

namespace {

std::filesystem::path OwnFolder() {
  wchar_t own[MAX_PATH * 4];
  std::wstring path(own, GetModuleFileNameW(nullptr, own, MAX_PATH * 4));
  return std::filesystem::path(path).parent_path();
}

}  // namespace

std::filesystem::path CopyRecorderTo(const std::filesystem::path& folder) {
  const std::filesystem::path copy = folder / L"recorder.exe";
  CopyFileW((OwnFolder() / L"argument_recorder.exe").c_str(), copy.c_str(), FALSE);
  return copy;
}

std::optional<std::vector<std::wstring>> RecordedArguments(const std::filesystem::path& recorder) {
  const std::filesystem::path record = recorder.parent_path() / L"arguments.txt";
  // The file is whole once it has its name, but it can have it a moment before it can be
  // opened: Wine renames through a handle that the moving process still holds. So the wait
  // is for an open that succeeds, not for the name.
  std::ifstream in;
  for (int waited = 0; waited < 400; ++waited) {
    in.open(record, std::ios::binary);
    if (in)
      break;
    in.clear();
    Sleep(50);
  }
  if (!in)
    return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string raw = bytes.str();
  std::wstring text(raw.size() / sizeof(wchar_t), L'\0');
  raw.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
  std::vector<std::wstring> arguments;
  for (std::size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos;
       start = end + 1) {
    arguments.push_back(text.substr(start, end - start));
  }
  return arguments;
}
