#pragma once

#include <string>
#include <vector>

namespace sorvane {

// An input box with a drop-down history: an edit text and an ordered list of entries,
// position 0 the most recent. The window adapts its combo boxes to it; tests use vectors.
class HistoryBox {
 public:
  virtual ~HistoryBox() = default;

  virtual std::u16string Text() const = 0;
  virtual void SetText(const std::u16string& text) = 0;
  virtual std::vector<std::u16string> Entries() const = 0;
  virtual void ClearEntries() = 0;
  virtual void AppendEntry(const std::u16string& entry) = 0;
};

// The four history boxes; HistorySections (settings/HistoryKeys.h) gives each one's section.
struct HistoryBoxes {
  HistoryBox& folder;
  HistoryBox& filter;
  HistoryBox& pattern;
  HistoryBox& editor;
};

}  // namespace sorvane
