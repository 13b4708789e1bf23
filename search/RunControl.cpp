#include "search/RunControl.h"

#include <string>

#include "platform/Blanks.h"
#include "platform/ProgramInfo.h"
#include "search/ExtensionFilter.h"
#include "search/SearchFolder.h"
#include "search/TextMatcher.h"

namespace sorvane {

namespace {

// The first input box that stops a press, if any: the folder and the filter must hold more
// than blanks, while a search text of blanks is a valid one.
bool FlashEmptyInput(RunView& view) {
  for (InputBox box : {InputBox::Folder, InputBox::Filter}) {
    if (platform::IsBlankOrEmpty(view.InputText(box))) {
      view.FlashControl(box, kFlashSeconds);
      return true;
    }
  }
  if (view.InputText(InputBox::Pattern).empty()) {
    view.FlashControl(InputBox::Pattern, kFlashSeconds);
    return true;
  }
  return false;
}

// Keeps SearchState::RunInProgress set for the lifetime of one run.
class RunScope {
 public:
  explicit RunScope(SearchState& state) : state_(state) { state_.RunInProgress = true; }
  ~RunScope() { state_.RunInProgress = false; }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  SearchState& state_;
};

void ResetCounters(SearchState& state, ProgressDisplay& display) {
  state.FolderCount = 0;
  display.ShowFolderCount(0);
  state.FileCount = 0;
  display.ShowFileCount(0);
  state.FoundCount = 0;
  display.ShowFoundCount(0);
}

void RunSearch(SearchState& state, RunView& view, const WorkerSettings& workers) {
  const RunScope running(state);
  ProgressDisplay& display = view.Progress();
  view.RunStarted();
  display.SetSearchCaption(u"停止");
  state.Idle = false;
  view.SaveHistory();
  state.ExtList = SplitExtensionList(view.InputText(InputBox::Filter));
  ResetCounters(state, display);
  // Whatever the last run showed is not this run's: a run at a missing folder shows no file.
  display.ShowCurrentFile(u"");
  state.FindText = view.InputText(InputBox::Pattern);
  const std::uint32_t t0 = platform::TickCount();  // after SaveHistory: saving is not timed
  display.ShowRunTime(u"查找中...");
  display.ClearResults();
  state.MaxExtent = 0;
  const WalkFolder start = WalkStart(view.FolderPath().native(), view.InputText(InputBox::Folder));
  const TextMatcher matcher(state.FindText);
  if (state.SearchSubfolders)
    SearchFolderTree(start, matcher, state, view, workers);
  else
    SearchFolder(start, matcher, state, view, workers);
  display.SetSearchCaption(u"查找");
  state.Idle = true;
  const std::uint32_t t1 = platform::TickCount();
  // Unsigned subtraction stays right when the tick count wraps during the run.
  state.ElapsedMilliseconds = t1 - t0;
  display.ShowRunTime(FormatElapsed(state.ElapsedMilliseconds, display.DecimalSeparator()));
  view.RunEnded();
}

}  // namespace

void SorvaneCmdClick(SearchState& state, RunView& view, const WorkerSettings& workers) {
  if (FlashEmptyInput(view))
    return;
  if (!state.Idle) {
    view.Progress().SetSearchCaption(u"查找");
    state.Idle = true;
    return;
  }
  if (state.RunInProgress)
    return;  // a stop was requested and the stopped run has not returned yet
  RunSearch(state, view, workers);
}

void AllFolderChkClick(SearchState& state) {
  state.SearchSubfolders = !state.SearchSubfolders;
}

std::u16string FormatSeconds(std::uint32_t milliseconds, char16_t decimalSeparator) {
  const std::string seconds = std::to_string(milliseconds / 1000);
  const std::string thousandths = std::to_string(1000 + milliseconds % 1000).substr(1);
  std::u16string text(seconds.begin(), seconds.end());
  text += decimalSeparator;
  text.append(thousandths.begin(), thousandths.end());
  return text;
}

std::u16string FormatElapsed(std::uint32_t milliseconds, char16_t decimalSeparator) {
  return FormatSeconds(milliseconds, decimalSeparator) + u"秒";
}

}  // namespace sorvane
