#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "search/MatchingLines.h"
#include "search/SearchResult.h"

class QLabel;
class QListWidget;
class QTimer;

// The lines of one result that hold the text searched for, in a window of their own: the path,
// the decoding that matched (and the doubtful note), how many lines hold the text, and the
// lines with their numbers and the text highlighted. The file is read again on a thread of its
// own (sorvane::MatchingLinesReading), and what it found is shown a frame at a time, so the
// window stays responsive whatever the file's size. Enter or a double-click on a line calls
// openAtLine with the result's path and the line's number.
class LinesWindow final : public QDialog {
  Q_OBJECT

 public:
  using OpenAtLine = std::function<void(const std::filesystem::path&, std::int64_t)>;

  LinesWindow(const sorvane::SearchResult& result, const std::u16string& findText,
              OpenAtLine openAtLine, QWidget* parent = nullptr);
  ~LinesWindow() override;

  // True once the whole file has been read and shown.
  bool readingDone() const { return done_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout(const sorvane::SearchResult& result);
  void showNewLines();
  void showCount(const sorvane::MatchingLinesTotal* total);
  void openCurrentLine();

  std::filesystem::path file_;
  std::size_t textLength_;
  OpenAtLine openAtLine_;
  std::unique_ptr<sorvane::MatchingLinesReading> reading_;
  QTimer* timer_ = nullptr;
  QLabel* countLbl_ = nullptr;
  QListWidget* linesLst_ = nullptr;
  std::int64_t shownCount_ = 0;
  bool done_ = false;
};
