#pragma once

#include <string_view>

#include "search/SearchState.h"
#include "search/SearchView.h"
#include "search/TextMatcher.h"

namespace sorvane {

// Searches the files of one folder. path names the folder and ends in the system's separator.
// The folder is counted; each file whose extension state.ExtList wants is counted, shown as
// the current file, followed by one event pump and then tested by SearchFileText. While files
// that are not wanted are listed, events are pumped once a frame (by view.TickCount). Returns
// as soon as a pump says the run stops: no further file is counted and no file's text is read
// after the stop. A missing folder is reported by one critical message and nothing is counted.
// A folder that cannot be listed, or that the system refuses to look at, is counted, holds no
// files and is not reported.
void SearchFolder(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                  SearchView& view);

// Searches a folder and every folder below it, depth-first and pre-order: a folder's own
// files come before its subfolders, which are walked in the order they are listed. Events are
// also pumped once a frame while folders are listed. Returns as soon as a pump says the run
// stops: no further folder is entered. Links to folders are followed, but each real folder is
// entered once per call, by the first path that reaches it, so link loops end and a tree of
// links costs no more than the folders it holds. A subfolder that is missing when it is
// entered is reported as the start folder is. The depth of the tree is bounded by memory
// only (linear in the depth), never by the call stack.
void SearchFolderTree(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                      SearchView& view);

}  // namespace sorvane
