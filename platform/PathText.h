#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A path has two forms: the native one used for every file operation, and the UTF-16 text
// that is shown, measured and compared. The native form is kept so that a name that is not
// valid in the system's encoding can still be opened.
namespace platform {

// The text shown for a native path; bytes invalid in the system's encoding become U+FFFD.
std::u16string DisplayText(const std::filesystem::path& path);

// The native path named by a text the user typed or the settings file held.
std::filesystem::path NativePath(std::u16string_view text);

}  // namespace platform
