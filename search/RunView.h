#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/PathText.h"
#include "search/InputBox.h"
#include "search/SearchView.h"

namespace sorvane {

// How long a flash points at an input box that stops a press or an open.
inline constexpr std::int16_t kFlashSeconds = 3;

// What the search button's handler needs of a front end beyond what the walk reports.
class RunView : public SearchView {
 public:
  virtual std::u16string InputText(InputBox box) const = 0;
  // The folder box's native path. A window's is its text; a console keeps the bytes it was
  // given, so a folder whose name is not valid text can be searched.
  virtual std::filesystem::path FolderPath() const {
    return platform::NativePath(InputText(InputBox::Folder));
  }

  // Points at an input box: focus, orange background for `seconds` while events are pumped,
  // then the window background again.
  virtual void FlashControl(InputBox box, std::int16_t seconds) = 0;

  // Rebuilds the four history lists and writes them to the settings file.
  virtual void SaveHistory() = 0;

  // One run's display begins and ends: a window shows at the end whatever it held back, and
  // the first pump of a run handles events at once, whatever the last run did.
  virtual void RunStarted() = 0;
  virtual void RunEnded() = 0;
};

}  // namespace sorvane
