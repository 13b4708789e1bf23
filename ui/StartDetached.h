#pragma once

#include <string>

// Starts program as a detached process with argument as its one argument, and returns without
// waiting for it; false when it could not be started. Each system defines the overload for
// its own native path string, in win32/ or posix/StartDetached.cpp.

// Wide native form (Windows): through QProcess, whose command line quotes each part itself.
bool StartDetached(const std::wstring& program, const std::wstring& argument);

// Byte native form (POSIX): the bytes go to exec unchanged, so a name that is not valid
// UTF-8 still reaches the program as it is.
bool StartDetached(const std::string& program, const std::string& argument);
