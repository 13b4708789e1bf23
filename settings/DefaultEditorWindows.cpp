#include "settings/SettingsFile.h"

std::u16string DefaultEditor() {
  return u"C:\\WINDOWS\\system32\\notepad.exe";
}
