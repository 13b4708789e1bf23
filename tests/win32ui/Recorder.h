#pragma once

// The argument recorder beside the tests: where it is, and what its last start received.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A copy of the recorder in folder, so each test reads its own record.
std::filesystem::path CopyRecorderTo(const std::filesystem::path& folder);

// The arguments the recorder at recorder wrote, once it has written them (waits up to 20 s).
std::optional<std::vector<std::wstring>> RecordedArguments(const std::filesystem::path& recorder);
