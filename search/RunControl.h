#pragma once

#include <cstdint>
#include <string>

#include "search/RunView.h"
#include "search/SearchState.h"
#include "search/WorkerSettings.h"

namespace sorvane {

// The search button: checks the three search inputs, then starts a search or, while one
// runs, asks it to stop. Returns when the run it started has ended. workers says how the run
// spreads its disk work over threads; the result does not depend on it.
void SorvaneCmdClick(SearchState& state, RunView& view, const WorkerSettings& workers = {});

// The subfolder check box: toggles whether the next search includes subfolders.
void AllFolderChkClick(SearchState& state);

// Elapsed milliseconds as seconds with three decimals (56 -> "0.056").
std::u16string FormatSeconds(std::uint32_t milliseconds, char16_t decimalSeparator);
// The same followed by "秒" (56 -> "0.056秒"), as a window shows it.
std::u16string FormatElapsed(std::uint32_t milliseconds, char16_t decimalSeparator);

}  // namespace sorvane
