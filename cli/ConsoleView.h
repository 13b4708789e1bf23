#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/ConsoleStream.h"
#include "search/RunView.h"

// The search button's view for a console: the three search inputs come from the command
// line, results go to standard output in the order found (see ResultBytes), each ended by a
// newline or a NUL, and messages go to standard error after the results before them. Nothing
// is pumped, since there are no window events; a pump says stop once standard output fails.
class ConsoleView : public sorvane::RunView {
 public:
  ConsoleView(std::filesystem::path folder, std::u16string filter, std::u16string pattern,
              ConsoleStream& output, ConsoleStream& errors, char separator);

  // What is printed for each result besides its path: the decoding, every matching line.
  void SetResultDetails(bool showDecoding, bool lines) {
    showDecoding_ = showDecoding;
    lines_ = lines;
  }
  // Doubtful matches among the results of the last run.
  int DoubtfulCount() const { return doubtful_; }

  // The box that a press flashed because it was empty, if any.
  std::optional<sorvane::InputBox> FlashedBox() const { return flashed_; }
  // Whether a message reported an error (a folder missing, a folder or file unreadable).
  bool ErrorReported() const { return errorReported_; }
  // A message on standard error, "sorvane-search: " first; it counts as an error.
  void ReportError(const std::string& text);

  std::u16string InputText(sorvane::InputBox box) const override;
  std::filesystem::path FolderPath() const override { return folder_; }
  void FlashControl(sorvane::InputBox box, std::int16_t seconds) override;
  void SaveHistory() override {}
  void RunStarted() override {}
  void RunEnded() override {}

  sorvane::ProgressDisplay& Progress() override { return display_; }
  void AppendResult(const sorvane::SearchResult& result) override;
  void ShowCriticalMessage(const std::u16string& text) override;
  void ShowMissingFolder(const std::filesystem::path& folder,
                         const std::u16string& display) override;
  void ShowUnreadable(const std::filesystem::path& path, unsigned long error) override;
  bool PumpEvents() override;

 private:
  std::filesystem::path folder_;
  std::u16string filter_, pattern_;
  ConsoleStream& output_;
  ConsoleStream& errors_;
  char separator_;
  std::optional<sorvane::InputBox> flashed_;
  bool errorReported_ = false;
  sorvane::NoProgressDisplay display_;
  bool showDecoding_ = false;
  bool lines_ = false;
  int doubtful_ = 0;
};

// A path as a message names it: without the separator the walk adds at its end.
std::string MessagePath(const std::filesystem::path& folder);
