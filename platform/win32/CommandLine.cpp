#include "platform/win32/CommandLine.h"

namespace platform::win32 {

std::wstring QuoteArgument(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quotation mark.
    const std::size_t written = c == L'"' ? backslashes * 2 + 1 : backslashes;
    quoted.append(written, L'\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');  // the closing mark must not be escaped
  quoted += L'"';
  return quoted;
}

std::wstring CommandLineFor(std::wstring_view program, std::wstring_view argument) {
  return CommandLineFor(program, std::vector<std::wstring>{std::wstring(argument)});
}

std::wstring CommandLineFor(std::wstring_view program, const std::vector<std::wstring>& arguments) {
  std::wstring line = L"\"";
  line += program;
  line += L"\"";
  for (const std::wstring& argument : arguments) {
    line += L' ';
    line += QuoteArgument(argument);
  }
  return line;
}

}  // namespace platform::win32
