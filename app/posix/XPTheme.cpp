#include "app/XPTheme.h"

// Qt's widget styles follow the desktop's look by themselves.
bool EnableVisualStyles() {
  return true;
}
