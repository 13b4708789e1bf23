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

  // The box that a press flashed because it was empty, if any.
  std::optional<sorvane::InputBox> FlashedBox() const { return flashed_; }
  // The elapsed seconds of the last run, with "." as the separator ("0.056").
  std::string Seconds() const;
  // True when the last run broke off by itself (out of memory).
  bool RunFailed() const { return runFailed_; }

  std::u16string InputText(sorvane::InputBox box) const override;
  void FlashControl(sorvane::InputBox box, std::int16_t seconds) override;
  void SaveHistory() override {}
  void RunStarted() override {}
  void RunEnded() override {}

  sorvane::ProgressDisplay& Progress() override { return display_; }
  void AppendResult(const sorvane::SearchResult& result) override;
  void ShowCriticalMessage(const std::u16string& text) override;
  void ShowRunFailure(const std::u16string& text) override {
    runFailed_ = true;
    ShowCriticalMessage(text);
  }
  bool PumpEvents() override { return true; }

 private:
  // Of all a window shows, a console keeps only the elapsed time, to print it at the end.
  class RunTimeDisplay : public sorvane::NoProgressDisplay {
   public:
    void ShowRunTime(const std::u16string& text) override { runTime = text; }
    std::u16string runTime;
  };

  std::u16string folder_, filter_, pattern_;
  std::optional<sorvane::InputBox> flashed_;
  bool runFailed_ = false;
  RunTimeDisplay display_;
};
