#include <clocale>

#include "cli/ConsoleSystem.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::filesystem::path OperandPath(const std::string& word) {
  return std::filesystem::path(word);
}

void UseUserLanguage() {
  // Messages and character set only: numbers keep their "." whatever the locale.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
}
