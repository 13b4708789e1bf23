#include "settings/iniFile.h"

#include "settings/IniDocument.h"
#include "settings/IniText.h"

namespace sorvane {

std::u16string ReadIniValue(const std::u16string& section, const std::u16string& key,
                            const std::u16string& defaultValue, const std::filesystem::path& file) {
  if (auto value = IniDocument::Load(file).Value(section, key)) {
    return std::move(*value);
  }
  // The functions return the default without its trailing spaces, within the same buffer.
  std::u16string fallback = defaultValue;
  fallback.erase(fallback.find_last_not_of(u' ') + 1);
  return ini::CutToAnsiBytes(std::move(fallback), ini::kMaxValueBytes);
}

int WriteIniValue(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value, const std::filesystem::path& file) {
  IniDocument document = IniDocument::Load(file);
  document.SetValue(section, key, value);
  return document.Save(file) ? 0 : 1;
}

}  // namespace sorvane
