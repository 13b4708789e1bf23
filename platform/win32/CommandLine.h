#pragma once

// The command line of a Windows process, which the started program splits into its arguments
// itself (CommandLineToArgvW and the C runtime follow the same rules). Used by the process
// start; the tests check it against the system's own splitting.

#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

// One argument in the form that the splitting rules give back unchanged: enclosed in double
// quotation marks, a quotation mark escaped by a backslash, and the backslashes before a
// quotation mark (or before the closing one) doubled.
std::wstring QuoteArgument(std::wstring_view argument);

// The program's path in quotation marks, one blank and the quoted argument. The program's path
// is not escaped: the first element of a command line ends at the next quotation mark, and a
// Windows path never holds one.
std::wstring CommandLineFor(std::wstring_view program, std::wstring_view argument);

// The same with each of arguments quoted, in order, one blank before each.
std::wstring CommandLineFor(std::wstring_view program, const std::vector<std::wstring>& arguments);

}  // namespace platform::win32
