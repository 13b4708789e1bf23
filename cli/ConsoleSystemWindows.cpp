#include <windows.h>

#include <shellapi.h>

#include "cli/ConsoleSystem.h"
#include "platform/PathText.h"
#include "platform/Utf8.h"

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words != nullptr && i < count; ++i)
    arguments.push_back(platform::EncodeUtf8(reinterpret_cast<const char16_t*>(words[i])));
  LocalFree(words);
  return arguments;
}

std::filesystem::path OperandPath(const std::string& word) {
  return platform::NativePath(platform::DecodeUtf8(word));
}

void UseUserLanguage() {}
