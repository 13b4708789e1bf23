#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/HistoryBox.h"

// The sections of the four history boxes, in the order they are processed and stored.
inline constexpr std::array<std::u16string_view, 4> kHistorySections = {u"Directory", u"Filter",
                                                                        u"Pattern", u"Editor"};

// The boxes of HistoryBoxes in the order of kHistorySections.
inline std::array<HistoryBox*, 4> BoxesInOrder(const HistoryBoxes& boxes) {
  return {&boxes.folder, &boxes.filter, &boxes.pattern, &boxes.editor};
}

// The key of the 1-based list position n: n in decimal with at least two digits ("01", "15").
std::u16string HistoryKey(int n);
