#pragma once

#include <QString>

// The input boxes' text with leading and trailing spaces (U+0020) removed, and nothing else:
// tabs and other white space stay.
inline QString TrimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == u' ') {
    ++first;
  }
  while (last > first && text.at(last - 1) == u' ') {
    --last;
  }
  return text.sliced(first, last - first);
}
