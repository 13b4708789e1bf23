#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// The extension of a file name: what follows its last "."; a name without "." is its own
// extension, and a name ending in "." has the empty one.
std::u16string_view FileExtension(std::u16string_view name);

// True when an element of extList is "*" or equals ext exactly (case-sensitive).
bool IsWantedExtension(std::u16string_view ext, const std::vector<std::u16string>& extList);

// True when an element of extList is "*", so that IsWantedExtension is true for any ext.
bool WantsEveryExtension(const std::vector<std::u16string>& extList);

// The extension list typed by the user, split at every comma. Pieces keep their blanks and
// empty pieces stay, so "php," also admits names that end in ".".
std::vector<std::u16string> SplitExtensionList(std::u16string_view text);

}  // namespace sorvane
