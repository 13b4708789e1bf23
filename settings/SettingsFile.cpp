#include "settings/SettingsFile.h"

#include "platform/ProgramInfo.h"
#include "settings/FileReplace.h"
#include "settings/HistoryKeys.h"
#include "settings/IniDocument.h"

std::u16string AppDirFrom(const std::u16string& programFolder) {
  if (!programFolder.empty() && programFolder.back() == platform::kPathSeparator) {
    return programFolder;
  }
  return programFolder + platform::kPathSeparator;
}

std::filesystem::path IniPathFrom(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& executableName) {
  std::filesystem::path name = executableName;
  name += ".ini";
  return programFolder / name;
}

void WriteFirstRunDefaults(const std::filesystem::path& iniPath, const std::u16string& appDir) {
  if (PathExistsAt(iniPath)) {
    return;
  }
  IniDocument document;
  document.SetValue(u"Directory", u"01", appDir);
  document.SetValue(u"Filter", u"01", u"php,js,css,tpl");
  document.SetValue(u"Filter", u"02", u"htm,html,js,css");
  document.SetValue(u"Filter", u"03", u"*");
  document.SetValue(u"Editor", u"01", DefaultEditor());
  document.Save(iniPath);
}

void LoadHistories(HistoryBoxes boxes, const std::filesystem::path& iniPath,
                   std::int16_t historyMax) {
  const IniDocument document = IniDocument::Load(iniPath);
  const auto inOrder = BoxesInOrder(boxes);
  for (int n = 1; n <= historyMax; ++n) {
    const std::u16string key = HistoryKey(n);
    for (std::size_t i = 0; i < kHistorySections.size(); ++i) {
      const std::optional<std::u16string> value = document.Value(kHistorySections[i], key);
      if (value && !value->empty()) {
        inOrder[i]->AppendEntry(*value);
      }
    }
  }
}
