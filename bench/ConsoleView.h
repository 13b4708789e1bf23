#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "search/RunView.h"

// The search button's view for a console: the three search inputs come from the command
// line, results go to standard output as UTF-8 lines in the order found, and messages go to
// standard error. Nothing is pumped, since there are no window events.
class ConsoleView : public RunView {
 public:
  ConsoleView(std::u16string folder, std::u16string filter, std::u16string pattern);

  // The box that a press flashed because it was empty, if any.
  std::optional<InputBox> FlashedBox() const { return flashed_; }
  // The elapsed seconds of the last run, with "." as the separator ("0.056").
  std::string Seconds() const;

  std::u16string InputText(InputBox box) const override;
  void FlashControl(InputBox box, std::int16_t seconds) override;
  void SetSearchCaption(const std::u16string&) override {}
  void ShowRunTime(const std::u16string& text) override { runTime_ = text; }
  void ClearResults() override {}
  char16_t DecimalSeparator() const override { return u'.'; }
  void SaveHistory() override {}

  void ShowFolderCount(std::int32_t) override {}
  void ShowFileCount(std::int32_t) override {}
  void ShowFoundCount(std::int32_t) override {}
  void ShowCurrentFile(const std::u16string&) override {}
  void AppendResult(const SearchResult& result) override;
  int ResultListWidth() const override { return 0; }
  void SetHorizontalExtent(int) override {}
  void PumpEvents() override {}
  void ShowCriticalMessage(const std::u16string& text) override;

 private:
  std::u16string folder_, filter_, pattern_;
  std::optional<InputBox> flashed_;
  std::u16string runTime_;
};
