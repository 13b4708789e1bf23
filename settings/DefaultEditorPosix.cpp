#include "settings/SettingsFile.h"

// The text editor of the usual desktop on Debian and similar systems.
std::u16string DefaultEditor() {
  return u"/usr/bin/gedit";
}
