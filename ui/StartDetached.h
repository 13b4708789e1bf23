#pragma once

#include <string>

// Starts program as a detached process with argument as its one argument, and returns without
// waiting for it; false when it could not be started. The overload taking the native string
// type of std::filesystem::path is the one each system calls.

// Wide native form (Windows): through QProcess, whose command line quotes each part itself.
bool StartDetached(const std::wstring& program, const std::wstring& argument);

// Byte native form (POSIX): the bytes go to exec unchanged, so a name that is not valid
// UTF-8 still reaches the program as it is. Defined in posix/StartDetached.cpp.
bool StartDetached(const std::string& program, const std::string& argument);
