#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/ProgramInfo.h"
#include "platform/UserConfig.h"
#include "search/RunView.h"
#include "search/SearchResult.h"
#include "search/SearchState.h"
#include "settings/HistoryBox.h"
#include "settings/SaveFailure.h"
#include "ui/shared/EditorLauncher.h"
#include "ui/shared/HeldBackProgress.h"

namespace sorvane {

// The background of an input box while it flashes.
struct FlashColour {
  int red, green, blue;
};
inline constexpr FlashColour kFlashColour{255, 128, 0};

// How many entries each history list keeps.
inline constexpr std::int16_t kHistoryDepth = 15;

// New results are shown at most this often: their list repaints whole as it scrolls.
inline constexpr std::chrono::milliseconds kResultsInterval{100};

// The window's caption: the product's name and its major, minor and revision numbers
// ("Sorvane ver 2.5.1" for version 2.5.0.1).
std::u16string ProgramCaption();

// Where the program runs from, as the load handler learns it. Tests point it at a temporary
// program folder so that the settings file lands there.
struct ProgramPlace {
  std::filesystem::path programFolder = platform::ProgramFolderPath();
  std::filesystem::path executableName = platform::ExecutableStem();
  // Where the settings go when the program's folder cannot take them (never on Windows).
  std::filesystem::path userConfigHome = platform::UserConfigHome();
  // The program's command-line argument, when it was given one: the folder to open on.
  std::optional<std::filesystem::path> startArgument;
};

// What the program's window does whatever its toolkit: the load sequence, the run's pump and
// its pace, the stop flag, the history save and the handlers' rules. A window derives from it
// and does what only its toolkit can: make its controls, read and write them, show its
// dialogs and run its message loop.
class WindowBase : public RunView, public HeldBackProgress {
 public:
  const SearchState& state() const { return state_; }
  const std::u16string& appDir() const { return AppDir; }
  const std::filesystem::path& iniPath() const { return IniPath; }
  std::int16_t historyMax() const { return HistoryMax; }

  // SearchView. Events are handled at most once a frame, since repainting is what a pump
  // costs, and held-back results at most every kResultsInterval. A stop press and a close
  // both leave Idle set, so Idle alone says whether the run goes on.
  ProgressDisplay& Progress() final { return *this; }
  bool PumpEvents() final;

  // RunView
  void SaveHistory() final;
  // The first pump of a run handles events at once, whatever the last run did.
  void RunStarted() final;
  void RunEnded() final;

 protected:
  // The load handler: program folder, caption, settings path, icon (setIcon), history depth,
  // folder box text, run flags, then the settings file's first-run defaults and the four
  // history lists.
  void LoadProgram(const ProgramPlace& place, const std::function<void()>& setIcon);

  // The search button, unless the window is closing: events still delivered while a closed
  // window winds its run down must not start another.
  void searchClicked();
  // The double-click on the result list, and what else opens the selected result.
  void openResult(const SearchResult* selected, EditorLauncher& launcher);
  // Closing ends the program at once, even in the middle of a search: the run is told to
  // stop, and nothing is saved from then on.
  void beginClosing();

  // Shows what the pumps held back: labels and results.
  void showPendingUpdates();

  // What the toolkit does for the rules above.
  virtual void setCaption(const std::u16string& caption) = 0;
  virtual void setInputText(InputBox box, const std::u16string& text) = 0;
  virtual HistoryBoxes historyBoxes() = 0;
  virtual void showPendingLabels() = 0;
  virtual void showPendingResults() = 0;
  virtual void handleEvents() = 0;

  SearchState state_;
  std::u16string programFolder_;  // where the folder dialog opens on a blank folder box
  bool closing_ = false;

 private:
  void showResults(std::uint32_t now);

  std::filesystem::path IniPath;
  SaveFailureNotice saveFailures_;  // the first failed save of this run is told
  std::u16string AppDir;
  std::int16_t HistoryMax = 0;

  // When the last pump that handled events ran and the last results were shown in this run,
  // by the tick count a pump reads for each file; none yet when empty.
  std::optional<std::uint32_t> lastPump_;
  std::optional<std::uint32_t> lastResults_;
};

}  // namespace sorvane
