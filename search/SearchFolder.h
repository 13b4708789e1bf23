#pragma once

#include <string_view>

#include "search/SearchState.h"
#include "search/SearchView.h"
#include "search/TextMatcher.h"
#include "search/WalkOrder.h"
#include "search/WorkerSettings.h"

namespace sorvane {

// Searches the files of one folder. path names the folder and ends in the system's separator.
// The folder is counted; each file whose extension state.ExtList wants is counted, shown as
// the current file, followed by one event pump and then tested by SearchFileText. While files
// that are not wanted are listed, events are pumped once a frame (by view.TickCount). Returns
// as soon as a pump says the run stops: no further file is counted and none is found after
// the stop. A missing folder is reported by one critical message and nothing is counted.
// A folder that cannot be listed, or that the system refuses to look at, is counted, holds no
// files and is not reported.
void SearchFolder(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                  SearchView& view, const WorkerSettings& workers = {});

// Searches a folder and every folder below it in the walk's order (see WalkTree). Events are
// also pumped once a frame while folders are listed. Returns as soon as a pump says the run
// stops: no further folder is entered.
void SearchFolderTree(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                      SearchView& view, const WorkerSettings& workers = {});

// The same, from a start folder whose native form need not be valid text (see WalkStart).
void SearchFolder(const WalkFolder& start, const TextMatcher& matcher, SearchState& state,
                  SearchView& view, const WorkerSettings& workers = {});
void SearchFolderTree(const WalkFolder& start, const TextMatcher& matcher, SearchState& state,
                      SearchView& view, const WorkerSettings& workers = {});

// Both walks run on the calling thread alone with one worker thread. With more, folders are
// listed and files read ahead on worker threads, and the walk on the calling thread takes what
// they found in its own order, through the same view calls, so that counters, current files,
// results and messages come as they would on one thread. Only files are read ahead of a stop,
// never shown; the calling thread never waits on a disk, and pumps once a frame while it
// waits for a worker.

}  // namespace sorvane
