#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/HistoryBox.h"

namespace sorvane {

// The settings file's sections, one per history box.
inline constexpr std::u16string_view kFolderSection = u"Directory";
inline constexpr std::u16string_view kFilterSection = u"Filter";
inline constexpr std::u16string_view kPatternSection = u"Pattern";
inline constexpr std::u16string_view kEditorSection = u"Editor";

// A history box and the settings file section its list is stored under.
struct HistorySection {
  std::u16string_view name;
  HistoryBox* box;
};

// The one table of box to section, in the order the lists are processed and stored (the order
// of the window's input boxes, kInputBoxes).
inline std::array<HistorySection, 4> HistorySections(const HistoryBoxes& boxes) {
  return {{{kFolderSection, &boxes.folder},
           {kFilterSection, &boxes.filter},
           {kPatternSection, &boxes.pattern},
           {kEditorSection, &boxes.editor}}};
}

// The key of the 1-based list position n: n in decimal with at least two digits ("01", "15").
std::u16string HistoryKey(int n);

}  // namespace sorvane
