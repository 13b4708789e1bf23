#pragma once

#include <string>

// Starts program as a detached process with argument as its one argument, and returns without
// waiting for it; false when it could not be started. The bytes go to exec unchanged, so a
// name that is not valid UTF-8 still reaches the program as it is.
bool StartDetached(const std::string& program, const std::string& argument);
