#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings/HistoryBox.h"

namespace sorvane {

// A history box on plain vectors; appends can be recorded in a log shared by several boxes.
class FakeHistoryBox : public HistoryBox {
 public:
  explicit FakeHistoryBox(std::u16string text = {}, std::vector<std::u16string> entries = {})
      : text_(std::move(text)), entries_(std::move(entries)) {}

  std::u16string Text() const override { return text_; }
  void SetText(const std::u16string& text) override { text_ = text; }
  std::vector<std::u16string> Entries() const override { return entries_; }
  void ClearEntries() override { entries_.clear(); }
  void AppendEntry(const std::u16string& entry) override {
    entries_.push_back(entry);
    if (log_ != nullptr) {
      log_->push_back(name_ + ":" + std::string(entry.begin(), entry.end()));
    }
  }

  void RecordAppendsIn(std::vector<std::string>& log, std::string name) {
    log_ = &log;
    name_ = std::move(name);
  }

 private:
  std::u16string text_;
  std::vector<std::u16string> entries_;
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

// The four boxes of the window, ready to be passed as HistoryBoxes.
struct FakeBoxes {
  FakeHistoryBox folder, filter, pattern, editor;
  HistoryBoxes Boxes() { return {folder, filter, pattern, editor}; }
};

}  // namespace sorvane
