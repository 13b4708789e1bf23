#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "search/RunView.h"

// The search button's view for a console: the three search inputs come from the command
// line, results go to standard output one a line in the order found (see ResultBytes), and messages
// go to standard error. Nothing is pumped, since there are no window events.
class ConsoleView : public sorvane::RunView {
 public:
  ConsoleView(std::u16string folder, std::u16string filter, std::u16string pattern);

  // What is printed for each result besides its path: the decoding, every matching line.
  void SetResultDetails(bool showDecoding, bool lines) {
    showDecoding_ = showDecoding;
    lines_ = lines;
  }
  // Doubtful matches among the results of the last run.
  int DoubtfulCount() const { return doubtful_; }

  // The box that a press flashed because it was empty, if any.
  std::optional<sorvane::InputBox> FlashedBox() const { return flashed_; }

  std::u16string InputText(sorvane::InputBox box) const override;
  void FlashControl(sorvane::InputBox box, std::int16_t seconds) override;
  void SaveHistory() override {}
  void RunStarted() override {}
  void RunEnded() override {}

  sorvane::ProgressDisplay& Progress() override { return display_; }
  void AppendResult(const sorvane::SearchResult& result) override;
  void ShowCriticalMessage(const std::u16string& text) override;
  bool PumpEvents() override { return true; }

 private:
  std::u16string folder_, filter_, pattern_;
  std::optional<sorvane::InputBox> flashed_;
  sorvane::NoProgressDisplay display_;
  bool showDecoding_ = false;
  bool lines_ = false;
  int doubtful_ = 0;
};
