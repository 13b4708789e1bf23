#include "settings/SettingsFile.h"

#include <system_error>

#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "platform/UserConfig.h"
#include "settings/FileReplace.h"
#include "settings/HistoryKeys.h"
#include "settings/IniDocument.h"

namespace sorvane {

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

namespace {

// A folder in /usr holds what the system's packages installed: what root may write there
// belongs to no package and outlives a purge.
bool IsUnderUsr(const std::filesystem::path& folder) {
  const std::filesystem::path normal = folder.lexically_normal();
  auto part = normal.begin();
  return normal.has_root_directory() && !normal.has_root_name() && part != normal.end() &&
         ++part != normal.end() && *part == "usr";
}

}  // namespace

std::filesystem::path SettingsPathFrom(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& executableName,
                                       const std::filesystem::path& userConfigHome) {
  if (userConfigHome.empty() ||
      (!IsUnderUsr(programFolder) && platform::CanCreateFilesIn(programFolder))) {
    return IniPathFrom(programFolder, executableName);
  }
  const std::filesystem::path folder = userConfigHome / "sorvane";
  // A folder that cannot be made shows up as a settings file that cannot be written, which
  // the program already lives with.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return IniPathFrom(folder, executableName);
}

namespace {

// The program's folder with one separator at its end, as AppDirFrom makes its text.
std::filesystem::path AppDirPath(const std::filesystem::path& programFolder) {
  const auto& native = programFolder.native();
  if (!native.empty() && native.back() == std::filesystem::path::preferred_separator) {
    return programFolder;
  }
  auto withSeparator = native;
  withSeparator.push_back(std::filesystem::path::preferred_separator);
  return withSeparator;
}

}  // namespace

void WriteFirstRunDefaults(const std::filesystem::path& iniPath,
                           const std::filesystem::path& programFolder) {
  if (PathExistsAt(iniPath)) {
    return;
  }
  IniDocument document;
  document.SetPathValue(kFolderSection, HistoryKey(1), AppDirPath(programFolder));
  document.SetValue(kFilterSection, HistoryKey(1), u"php,js,css,tpl");
  document.SetValue(kFilterSection, HistoryKey(2), u"htm,html,js,css");
  document.SetValue(kFilterSection, HistoryKey(3), u"*");
  document.SetValue(kEditorSection, HistoryKey(1), DefaultEditor());
  document.Save(iniPath);
}

void LoadHistories(HistoryBoxes boxes, const std::filesystem::path& iniPath,
                   std::int16_t historyMax) {
  RemoveLeftoverTemporaries(iniPath);
  const IniDocument document = IniDocument::Load(iniPath);
  const auto sections = HistorySections(boxes);
  for (int n = 1; n <= historyMax; ++n) {
    const std::u16string key = HistoryKey(n);
    for (const HistorySection& section : sections) {
      const std::optional<std::u16string> value = document.Value(section.name, key);
      if (value && !value->empty()) {
        section.box->AppendEntry(*value);
      }
    }
  }
}

}  // namespace sorvane
