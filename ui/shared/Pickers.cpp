#include "ui/shared/Pickers.h"

#include "platform/Blanks.h"

namespace sorvane {

std::u16string BrosweCmdClick(const std::u16string& boxText, const std::u16string& programFolder,
                              const FolderChooser& chooseFolder) {
  const std::u16string initial = platform::TrimBlanks(boxText).empty() ? programFolder : boxText;
  const std::u16string chosen = chooseFolder(initial);
  return platform::TrimBlanks(chosen).empty() ? initial : chosen;
}

void BrowseEditorCmdClick(const EditorChooser& chooseEditor,
                          const std::function<void(const std::u16string&)>& setEditorText,
                          const std::function<void()>& saveHistory) {
  const std::u16string chosen(platform::TrimBlanks(chooseEditor()));
  if (chosen.empty())
    return;
  setEditorText(chosen);
  saveHistory();
}

}  // namespace sorvane
