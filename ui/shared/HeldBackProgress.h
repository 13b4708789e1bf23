#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search/ProgressDisplay.h"

namespace sorvane {

// The counters and the current file as a window shows them. Repainting is what a pump costs,
// so the walk's calls only note the newest values, and the window takes what changed at its
// next pump and at the end of a run.
class HeldBackProgress : public ProgressDisplay {
 public:
  struct Counts {
    std::int32_t folders = 0;
    std::int32_t files = 0;
    std::int32_t found = 0;
  };

  void ShowFolderCount(std::int32_t count) final { SetCount(counts_.folders, count); }
  void ShowFileCount(std::int32_t count) final { SetCount(counts_.files, count); }
  void ShowFoundCount(std::int32_t count) final { SetCount(counts_.found, count); }
  void ShowCurrentFile(const std::u16string& text) final {
    currentFile_ = text;
    currentFileChanged_ = true;
  }

 protected:
  // What changed since the last take; nothing when nothing did.
  std::optional<Counts> TakeCounts() {
    if (!countsChanged_)
      return std::nullopt;
    countsChanged_ = false;
    return counts_;
  }
  std::optional<std::u16string> TakeCurrentFile() {
    if (!currentFileChanged_)
      return std::nullopt;
    currentFileChanged_ = false;
    return currentFile_;
  }

 private:
  void SetCount(std::int32_t& field, std::int32_t count) {
    field = count;
    countsChanged_ = true;
  }

  Counts counts_;
  bool countsChanged_ = false;
  std::u16string currentFile_;
  bool currentFileChanged_ = false;
};

}  // namespace sorvane
