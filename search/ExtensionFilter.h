#pragma once

#include <filesystem>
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

// True when name matches pattern code unit by code unit, where "*" stands for any run of code
// units, the empty one included, and "?" for exactly one.
bool MatchesNamePattern(std::u16string_view name, std::u16string_view pattern);

// A run's filter, made from its extension list. An element that begins with "!" names files
// and folders to skip, as a pattern (MatchesNamePattern) for the whole name: "!.git",
// "!*.min.js". Every other element is an extension as IsWantedExtension takes it, so a list
// without "!" elements admits exactly the files it always did. Names are compared in their
// display form; a list without "!" elements never converts a folder's name.
class ExtensionFilter {
 public:
  explicit ExtensionFilter(const std::vector<std::u16string>& extList);

  // Whether a file of this name (display form) is examined: its extension is wanted and no
  // "!" element names it.
  bool WantsFile(std::u16string_view name) const;
  // The same for a name as the folder listing gives it.
  bool WantsListedFile(const std::filesystem::path& name) const;

  // Whether the walk leaves out a subfolder of this name, as the folder listing gives it: it
  // is not entered, listed or counted.
  bool SkipsFolder(const std::filesystem::path& name) const;

 private:
  bool Skips(std::u16string_view name) const;

  std::vector<std::u16string> extensions_;
  std::vector<std::u16string> skipped_;  // the "!" elements' patterns, without the "!"
  bool wantsEveryExtension_;             // "*" is an extension: no extension needs a look
};

}  // namespace sorvane
