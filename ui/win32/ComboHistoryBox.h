#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/HistoryBox.h"

// Lets the history rules work on an editable combo box: its edit text and its drop-down list.
class ComboHistoryBox final : public sorvane::HistoryBox {
 public:
  explicit ComboHistoryBox(HWND box) : box_(box) {}

  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;
  std::vector<std::u16string> Entries() const override;
  // Empties the list; the edit text stays.
  void ClearEntries() override;
  void AppendEntry(const std::u16string& entry) override;

 private:
  HWND box_;
};
