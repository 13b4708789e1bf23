#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

#include "platform/Blanks.h"

// The input boxes' text without the blanks at either end (platform::TrimBlanks: spaces only,
// tabs and other white space stay).
inline QString TrimBlanks(const QString& text) {
  const std::u16string_view units(QStringView(text).utf16(), text.size());
  const std::u16string_view kept = platform::TrimBlanks(units);
  return text.sliced(kept.empty() ? 0 : kept.data() - units.data(), kept.size());
}
