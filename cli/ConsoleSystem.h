#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the command-line tool asks of the system beside its output streams, one source per
// system.

// The words after the program's name: bytes on POSIX systems, UTF-8 on Windows (from the
// wide command line, so a name outside the ANSI code page arrives whole).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The native path an operand names.
std::filesystem::path OperandPath(const std::string& word);

// Lets the system's reasons come in the user's language and character set.
void UseUserLanguage();
