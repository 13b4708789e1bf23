#include "ui/qt/ComboHistoryBox.h"

#include <QComboBox>

std::u16string ComboHistoryBox::Text() const {
  return box_.currentText().toStdU16String();
}

void ComboHistoryBox::SetText(const std::u16string& text) {
  box_.setEditText(QString::fromStdU16String(text));
}

std::vector<std::u16string> ComboHistoryBox::Entries() const {
  std::vector<std::u16string> entries;
  entries.reserve(static_cast<size_t>(box_.count()));
  for (int i = 0; i < box_.count(); ++i) {
    entries.push_back(box_.itemText(i).toStdU16String());
  }
  return entries;
}

void ComboHistoryBox::ClearEntries() {
  const QString text = box_.currentText();
  box_.clear();
  box_.setEditText(text);
}

void ComboHistoryBox::AppendEntry(const std::u16string& entry) {
  const QString text = box_.currentText();
  box_.addItem(QString::fromStdU16String(entry));
  if (box_.currentText() != text) {
    box_.setEditText(text);
  }
}
