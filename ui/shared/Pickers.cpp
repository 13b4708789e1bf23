#include "ui/shared/Pickers.h"

#include "ui/shared/Blanks.h"

std::u16string BrosweCmdClick(const std::u16string& boxText, const std::u16string& programFolder,
                              const FolderChooser& chooseFolder) {
  const std::u16string initial = TrimBlanks(boxText).empty() ? programFolder : boxText;
  const std::u16string chosen = chooseFolder(initial);
  return TrimBlanks(chosen).empty() ? initial : chosen;
}

void BrowseEditorCmdClick(const EditorChooser& chooseEditor,
                          const std::function<void(const std::u16string&)>& setEditorText,
                          const std::function<void()>& saveHistory) {
  const std::u16string chosen = TrimBlanks(chooseEditor());
  if (chosen.empty())
    return;
  setEditorText(chosen);
  saveHistory();
}
