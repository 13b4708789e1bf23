#pragma once

#include <cstdint>
#include <string>

#include "search/SearchView.h"

// The four input boxes of the main window.
enum class InputBox { Folder, Filter, Pattern, Editor };

// What the search button's handler needs of the window beyond what the walk reports.
class RunView : public SearchView {
 public:
  virtual std::u16string InputText(InputBox box) const = 0;

  // Points at an input box: focus, orange background for `seconds` while events are pumped,
  // then the window background again.
  virtual void FlashControl(InputBox box, std::int16_t seconds) = 0;

  virtual void SetSearchCaption(const std::u16string& caption) = 0;  // "查找" or "停止"
  virtual void ShowRunTime(const std::u16string& text) = 0;
  virtual void ClearResults() = 0;
  // The decimal separator of the user's locale, for the elapsed time.
  virtual char16_t DecimalSeparator() const = 0;

  // Rebuilds the four history lists and writes them to the settings file.
  virtual void SaveHistory() = 0;
};
