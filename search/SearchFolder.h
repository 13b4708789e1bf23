#pragma once

#include <string_view>

#include "search/SearchState.h"
#include "search/SearchView.h"
#include "search/TextMatcher.h"

// Searches the files of one folder. path names the folder and ends in the system's separator.
// The folder is counted; each file whose extension state.ExtList wants is counted, shown as
// the current file, followed by one event pump and then tested by SearchFileText. Returns
// as soon as a pump says the run stops: no further file is counted and
// no file's text is read after the stop. A missing folder is reported by one critical message
// and nothing is counted. A folder that cannot be listed is counted and holds no files.
void SearchFolder(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                  SearchView& view);

// Searches a folder and every folder below it, depth-first and pre-order: a folder's own
// files come before its subfolders, which are walked in the order they are listed. Returns as
// soon as a pump says the run stops: no further folder is entered. Links to folders are
// followed, except to a folder already on the current path, so a link loop ends. The depth
// of the tree is bounded by memory only, never by the call stack.
void SearchFolderTree(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                      SearchView& view);
