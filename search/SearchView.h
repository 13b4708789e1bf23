#pragma once

#include <cstdint>
#include <string>

#include "platform/ProgramInfo.h"
#include "search/ProgressDisplay.h"
#include "search/SearchResult.h"

namespace sorvane {

// What the folder walk and the text matcher report to. Every front end takes the results and
// the messages and runs the pump through which a stop arrives; what only a window shows goes to
// its ProgressDisplay. The window implements it; the headless tool prints results; tests record.
class SearchView {
 public:
  virtual ~SearchView() = default;

  virtual ProgressDisplay& Progress() = 0;

  // Appends a result to the result list and scrolls it into view.
  virtual void AppendResult(const SearchResult& result) = 0;

  // A message box with the critical icon and one OK button, titled "Sorvane".
  virtual void ShowCriticalMessage(const std::u16string& text) = 0;

  // The run broke off by itself (out of memory): a window shows the critical message; the
  // headless tool also ends with its failure status.
  virtual void ShowRunFailure(const std::u16string& text) { ShowCriticalMessage(text); }

  // Handles pending window events; any handler, a stop request included, may run inside.
  // Returns whether the run goes on: false once a stop was requested or the front end is
  // closing. The walk and the matcher stop at the first false.
  [[nodiscard]] virtual bool PumpEvents() = 0;

  // Milliseconds from a steady clock that wraps like a 32-bit count. The walk reads it to pump
  // once a frame while it lists folders whose files are not searched; tests drive it.
  virtual std::uint32_t TickCount() { return platform::TickCount(); }
};

}  // namespace sorvane
