#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Utf8.h"
#include "search/RunControl.h"
#include "search/RunView.h"
#include "search/SearchState.h"

namespace sorvane {

// A window stand-in that records every call in order. Its pump can run an action at the k-th
// call (counting from 1), such as a press of the search button in the middle of a run.
class FakeRunView : public RunView, private ProgressDisplay {
 public:
  explicit FakeRunView(SearchState& state) : state_(state) {}

  void SetInputs(std::u16string folder, std::u16string filter, std::u16string pattern) {
    SetInput(InputBox::Folder, std::move(folder));
    SetInput(InputBox::Filter, std::move(filter));
    SetInput(InputBox::Pattern, std::move(pattern));
  }
  void SetInput(InputBox box, std::u16string text) { inputs_[box] = std::move(text); }
  void Press() { SorvaneCmdClick(state_, *this, workers); }
  void AtPump(int k, std::function<void()> action) { pumpActions_[k] = std::move(action); }
  void PressAtPump(int k) {
    AtPump(k, [this] { Press(); });
  }

  // The runs read ahead on worker threads; the frame is long enough that the calling thread
  // never pumps while it waits for them, so the pumps are only those of the walk itself.
  WorkerSettings workers{4, std::chrono::hours(1)};

  // Calls in order, as "what text", e.g. "caption 停止", "current /t/a.txt", "pump".
  std::vector<std::string> log;
  std::vector<std::u16string> currentFiles;  // the files shown as the current one
  std::vector<SearchResult> results;
  std::vector<std::u16string> messages;
  std::vector<InputBox> flashes;
  std::vector<std::u16string> runTimes;
  int pumps = 0;
  int saves = 0;
  // The clock the walk reads. It stands still unless a test moves it, so that only the
  // per-file and per-match pumps come; tickStep moves it on at every read.
  std::uint32_t ticks = 0;
  std::uint32_t tickStep = 0;
  std::function<void()> onSave;
  std::function<void()> onPump;  // runs at every pump, after the k-th pump's action

  std::u16string InputText(InputBox box) const override {
    auto it = inputs_.find(box);
    return it == inputs_.end() ? std::u16string() : it->second;
  }
  void FlashControl(InputBox box, std::int16_t seconds) override {
    flashes.push_back(box);
    Log("flash " + std::to_string(static_cast<int>(box)) + " " + std::to_string(seconds));
  }
  void RunStarted() override {}
  void RunEnded() override {}
  ProgressDisplay& Progress() override { return *this; }
  void SetSearchCaption(const std::u16string& caption) override { Log("caption", caption); }
  void ShowRunTime(const std::u16string& text) override {
    runTimes.push_back(text);
    Log("time", text);
  }
  void ClearResults() override { Log("clear"); }
  char16_t DecimalSeparator() const override { return u'.'; }
  void SaveHistory() override {
    ++saves;
    Log("save");
    if (onSave)
      onSave();
  }
  void ShowFolderCount(std::int32_t count) override { Log("folders " + std::to_string(count)); }
  void ShowFileCount(std::int32_t count) override { Log("files " + std::to_string(count)); }
  void ShowFoundCount(std::int32_t count) override { Log("found " + std::to_string(count)); }
  void ShowCurrentFile(const std::u16string& text) override {
    if (!text.empty())  // not the label's clearing at a run's start
      currentFiles.push_back(text);
    Log("current", text);
  }
  void AppendResult(const SearchResult& result) override {
    results.push_back(result);
    Log("result", result.displayPath);
  }
  int ResultListWidth() const override { return 400; }
  void SetHorizontalExtent(int) override {}
  bool PumpEvents() override {
    Log("pump");
    auto it = pumpActions_.find(++pumps);
    if (it != pumpActions_.end())
      it->second();
    if (onPump)
      onPump();
    return !state_.Idle;
  }
  void ShowCriticalMessage(const std::u16string& text) override {
    messages.push_back(text);
    Log("message", text);
    if (onMessage)
      onMessage();
  }
  std::function<void()> onMessage;
  void ShowUnreadable(const std::filesystem::path& path, unsigned long error) override {
    unreadable.emplace_back(path.native(), error);
  }
  // What the run could not read, with the system's error code, in the order told.
  std::vector<std::pair<std::filesystem::path::string_type, unsigned long>> unreadable;
  std::uint32_t TickCount() override { return ticks += tickStep; }

 private:
  void Log(std::string what) { log.push_back(std::move(what)); }
  void Log(const std::string& what, const std::u16string& text) {
    log.push_back(what + " " + platform::EncodeUtf8(text));
  }

  SearchState& state_;
  std::map<InputBox, std::u16string> inputs_;
  std::map<int, std::function<void()>> pumpActions_;
};

}  // namespace sorvane
