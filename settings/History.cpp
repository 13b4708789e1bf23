#include "settings/History.h"

#include <algorithm>

#include "platform/Blanks.h"
#include "settings/HistoryKeys.h"
#include "settings/IniDocument.h"

namespace sorvane {

namespace {

// The smaller of count and historyMax.
std::size_t Bounded(std::size_t count, std::int16_t historyMax) {
  return std::min(count, static_cast<std::size_t>(std::max<int>(historyMax, 0)));
}

}  // namespace

void RebuildHistory(HistoryBox& box, std::int16_t historyMax) {
  const std::u16string text = box.Text();
  const std::vector<std::u16string> entries = box.Entries();
  const std::size_t considered = Bounded(entries.size(), historyMax);
  box.ClearEntries();
  box.SetText(text);
  box.AppendEntry(text);
  for (std::size_t i = 0; i < considered; ++i) {
    if (entries[i] != text) {
      box.AppendEntry(entries[i]);
    }
  }
}

std::optional<SaveFailure> SaveHistory(HistoryBoxes boxes, const std::filesystem::path& iniPath,
                                       std::int16_t historyMax) {
  RebuildHistory(boxes.folder, historyMax);
  RebuildHistory(boxes.filter, historyMax);
  RebuildHistory(boxes.pattern, historyMax);
  if (platform::IsBlankOrEmpty(boxes.editor.Text())) {
    return std::nullopt;
  }
  RebuildHistory(boxes.editor, historyMax);

  // All four lists go into one save, so the file is replaced once and never half-written.
  IniDocument document = IniDocument::Load(iniPath);
  for (const HistorySection& section : HistorySections(boxes)) {
    const std::vector<std::u16string> entries = section.box->Entries();
    const std::size_t count = Bounded(entries.size(), historyMax);
    for (std::size_t n = 1; n <= count; ++n) {
      document.SetValue(section.name, HistoryKey(static_cast<int>(n)), entries[n - 1]);
    }
  }
  return document.Save(iniPath);
}

}  // namespace sorvane
