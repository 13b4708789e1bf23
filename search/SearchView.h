#pragma once

#include <cstdint>
#include <filesystem>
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

  // No folder is where the walk expected one (folder: native and display, each ending in a
  // separator). A window says so in a critical message.
  virtual void ShowMissingFolder(const std::filesystem::path& folder,
                                 const std::u16string& display) {
    (void)folder;
    ShowCriticalMessage(u"目录：" + display + u" 不存在！");
  }

  // A folder (ending in a separator) or a file the system would not let the run read, with
  // the system's error code (errno or GetLastError()). A window shows nothing: the folder
  // counts as holding nothing, the file as holding no match.
  virtual void ShowUnreadable(const std::filesystem::path& path, unsigned long error) {
    (void)path;
    (void)error;
  }
  // The run broke off by itself (out of memory): a window shows the critical message; the
  // headless tool also ends with its failure status.
  virtual void ShowRunFailure(const std::u16string& text) { ShowCriticalMessage(text); }

  // Handles pending window events; any handler, a stop request included, may run inside.
  // Returns whether the run goes on: false once a stop was requested or the front end is
  // closing. The walk and the matcher stop at the first false.
  [[nodiscard]] virtual bool PumpEvents() = 0;

  // Milliseconds from a steady clock that wraps like a 32-bit count, read for each file: the
  // walk reads it to pump once a frame while it lists folders whose files are not searched;
  // tests drive it.
  virtual std::uint32_t TickCount() { return platform::CoarseTickCount(); }
};

}  // namespace sorvane
