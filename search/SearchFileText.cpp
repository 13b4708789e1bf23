#include "search/SearchFileText.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace sorvane {

namespace {

constexpr std::size_t kPixelsPerCodeUnit = 5;

// The estimated width of a result in pixels. Paths longer than 6553 code units would overflow
// the 16-bit field, so the estimate stops at its largest value.
std::int16_t EstimatedWidth(const std::u16string& displayPath) {
  constexpr std::size_t kMax = std::numeric_limits<std::int16_t>::max();
  const std::size_t units = std::min(displayPath.size(), kMax / kPixelsPerCodeUnit + 1);
  return static_cast<std::int16_t>(std::min(units * kPixelsPerCodeUnit, kMax));
}

void RecordResult(const SearchResult& file, SearchState& state, SearchView& view) {
  ProgressDisplay& display = view.Progress();
  ++state.FoundCount;
  display.ShowFoundCount(state.FoundCount);
  view.AppendResult(file);
  state.MaxExtent = std::max(state.MaxExtent, EstimatedWidth(file.displayPath));
  // A list narrower than the widest path gets a horizontal scroll bar wide enough for it.
  if (display.ResultListWidth() < state.MaxExtent)
    display.SetHorizontalExtent(state.MaxExtent);
}

}  // namespace

bool SearchFileText(const SearchResult& file, FileAnswers& answers, SearchState& state,
                    SearchView& view) {
  bool goOn = true;
  const auto keepGoing = [&] { return goOn = view.PumpEvents(); };
  const std::optional<FileMatch> match = answers.FileContainsText(file, keepGoing);
  if (!match) {
    if (const unsigned long error = answers.ReadError(); error != 0 && goOn)
      view.ShowUnreadable(file.nativePath, error);
    return goOn;
  }
  if (!view.PumpEvents())
    return false;  // stopped: the match is neither counted nor listed
  SearchResult result = file;
  result.decoding = match->decoding;
  result.doubtful = match->doubtful;
  RecordResult(result, state, view);
  return true;
}

}  // namespace sorvane
