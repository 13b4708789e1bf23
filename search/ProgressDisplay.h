#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace sorvane {

// What only a window shows of a run: the counters, the current file, the search button's
// caption, the elapsed time and the result list's width and horizontal extent. A window may
// hold these back until its next pump, as long as what is shown once a run has ended is exact.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;

  virtual void ShowFolderCount(std::int32_t count) = 0;
  virtual void ShowFileCount(std::int32_t count) = 0;
  virtual void ShowFoundCount(std::int32_t count) = 0;
  virtual void ShowCurrentFile(const std::u16string& text) = 0;
  virtual void SetSearchCaption(const std::u16string& caption) = 0;  // "查找" or "停止"
  virtual void ShowRunTime(const std::u16string& text) = 0;

  virtual void ClearResults() = 0;
  // The result list's width in pixels, and its horizontal scroll extent. A list that measures
  // its rows as drawn has no use for the core's estimate of the extent.
  virtual int ResultListWidth() const = 0;
  virtual void SetHorizontalExtent(int /*pixels*/) {}

  // The decimal separator of the user's locale, for the elapsed time.
  virtual char16_t DecimalSeparator() const = 0;
};

// The display of a front end without a window: it shows nothing, and its list is never too
// narrow for a result.
class NoProgressDisplay : public ProgressDisplay {
 public:
  void ShowFolderCount(std::int32_t) override {}
  void ShowFileCount(std::int32_t) override {}
  void ShowFoundCount(std::int32_t) override {}
  void ShowCurrentFile(const std::u16string&) override {}
  void SetSearchCaption(const std::u16string&) override {}
  void ShowRunTime(const std::u16string&) override {}
  void ClearResults() override {}
  int ResultListWidth() const override { return std::numeric_limits<int>::max(); }
  char16_t DecimalSeparator() const override { return u'.'; }
};

}  // namespace sorvane
