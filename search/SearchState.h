#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

// The fields that the search procedures share with the main window. The window owns one
// instance for its lifetime; a run borrows it.
struct SearchState {
  bool SearchSubfolders = false;  // subfolders are included in the next search
  bool Idle = true;               // no search runs, or a stop was requested
  // A run has started and not yet returned. After a stop Idle is already set while the walk
  // unwinds; a press handled in that moment must not start a second run inside the first.
  bool RunInProgress = false;
  std::vector<std::u16string> ExtList;
  std::int32_t FolderCount = 0;
  std::int32_t FileCount = 0;
  std::int32_t FoundCount = 0;
  std::u16string FindText;
  std::int16_t MaxExtent = 0;             // widest result estimated so far, in pixels
  std::uint32_t ElapsedMilliseconds = 0;  // how long the last run took, saving excluded
};

}  // namespace sorvane
