#pragma once

#include <filesystem>

// Starting another program, as the result opener does with the editor.
namespace platform {

// Starts program as a separate process with argument as its one argument, in a normal window
// that takes the focus, and returns at once without waiting for it. No shell reads either path,
// so blanks, quotes or a trailing separator in a name reach the program unchanged. Returns
// false when the process could not be started.
bool StartDetached(const std::filesystem::path& program, const std::filesystem::path& argument);

}  // namespace platform
