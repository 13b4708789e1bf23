#pragma once

#include <string>
#include <vector>

#include "settings/HistoryBox.h"

class QComboBox;

// Lets the history rules work on an editable combo box: its edit text and its drop-down list.
class ComboHistoryBox final : public sorvane::HistoryBox {
 public:
  explicit ComboHistoryBox(QComboBox& box) : box_(box) {}

  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;
  std::vector<std::u16string> Entries() const override;
  // Empties the list; the edit text stays.
  void ClearEntries() override;
  // Appends to the list and leaves the edit text as it was, although a combo box shows the
  // first entry added to an empty list.
  void AppendEntry(const std::u16string& entry) override;

 private:
  QComboBox& box_;
};
