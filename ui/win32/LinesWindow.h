#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "search/MatchingLines.h"
#include "search/SearchResult.h"

// The lines of one result that hold the text searched for, in a resizable window of its own:
// the path, the decoding that matched (and the doubtful note), how many lines hold the text,
// and the lines with their numbers and the text highlighted, in an owner-drawn list box. The
// file is read again on a thread of its own (sorvane::MatchingLinesReading); a timer shows what
// it found a frame at a time. Enter or a double-click on a line calls openAtLine with the
// result's path and the line's number. The object lives as long as its window: closing the
// window deletes it.
class LinesWindow {
 public:
  using OpenAtLine = std::function<void(const std::filesystem::path&, std::int64_t)>;

  // Makes and shows the window, owned by owner; returns it (deleted when its window closes).
  static LinesWindow* Open(HWND owner, HFONT font, const sorvane::SearchResult& result,
                           const std::u16string& findText, OpenAtLine openAtLine);

  HWND hwnd() const { return hwnd_; }
  HWND list() const { return list_; }
  HWND countLabel() const { return countLbl_; }
  HWND decodingLabel() const { return decodingLbl_; }
  bool readingDone() const { return done_; }
  // A row's shown text: the line number, ": " and the line.
  std::u16string rowText(int row) const;
  // Shows what the reading found since the last frame; the timer calls it.
  void showNewLines();
  void openLine(int row);

 private:
  LinesWindow(const sorvane::SearchResult& result, const std::u16string& findText,
              OpenAtLine openAtLine);
  ~LinesWindow();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void build(HFONT font, const sorvane::SearchResult& result);
  void layout();
  void drawRow(const DRAWITEMSTRUCT& item) const;
  void showCount(const sorvane::MatchingLinesTotal* total);

  HWND hwnd_ = nullptr;
  HWND pathLbl_ = nullptr;
  HWND decodingLbl_ = nullptr;
  HWND countLbl_ = nullptr;
  HWND list_ = nullptr;
  HFONT font_ = nullptr;
  int rowHeight_ = 16;
  std::filesystem::path file_;
  std::size_t textLength_;
  OpenAtLine openAtLine_;
  std::vector<sorvane::MatchingLine> lines_;
  std::unique_ptr<sorvane::MatchingLinesReading> reading_;
  bool done_ = false;
};
