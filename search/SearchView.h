#pragma once

#include <cstdint>
#include <string>

#include "search/SearchResult.h"

// What the folder walk and the text matcher report to. The window implements it; tests use a
// recording fake. A view may hold label updates back until its next pump, as long as what is
// shown once a run has ended is exact.
class SearchView {
 public:
  virtual ~SearchView() = default;

  virtual void ShowFolderCount(std::int32_t count) = 0;
  virtual void ShowFileCount(std::int32_t count) = 0;
  virtual void ShowFoundCount(std::int32_t count) = 0;
  virtual void ShowCurrentFile(const std::u16string& text) = 0;

  // Appends a result to the result list and scrolls it into view.
  virtual void AppendResult(const SearchResult& result) = 0;
  // The result list's width in pixels, and its horizontal scroll extent.
  virtual int ResultListWidth() const = 0;
  virtual void SetHorizontalExtent(int pixels) = 0;

  // Handles pending window events; any handler, a stop request included, may run inside.
  virtual void PumpEvents() = 0;

  // A message box with the critical icon and one OK button, titled "Sorvane".
  virtual void ShowCriticalMessage(const std::u16string& text) = 0;
};
