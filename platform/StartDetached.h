#pragma once

#include <filesystem>
#include <vector>

namespace platform {

// Starts program as a process of its own with argument as its one argument, and returns
// without waiting for it; false when it could not be started. Both paths are taken in their
// native form and reach the system unchanged (no shell reads them), so blanks, quotes, "$" or
// ";" in a name, or a name that is not valid in the system's encoding, arrive as they are.
bool StartDetached(const std::filesystem::path& program, const std::filesystem::path& argument);

// The same with arguments as the program's arguments, in order.
bool StartDetached(const std::filesystem::path& program,
                   const std::vector<std::filesystem::path>& arguments);

}  // namespace platform
