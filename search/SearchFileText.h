#pragma once

#include "search/FileAnswers.h"
#include "search/SearchResult.h"
#include "search/SearchState.h"
#include "search/SearchView.h"

namespace sorvane {

// Tests one file that passed the extension filter and, when its text contains the run's
// FindText, counts and lists it with the decoding that held it. A stop requested while the
// file is read or while the match's events are pumped leaves the file neither counted nor
// listed. Returns whether the run goes on: false once a pump said stop.
bool SearchFileText(const SearchResult& file, FileAnswers& answers, SearchState& state,
                    SearchView& view);

}  // namespace sorvane
