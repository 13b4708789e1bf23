#include "settings/HistoryKeys.h"

namespace sorvane {

std::u16string HistoryKey(int n) {
  std::u16string key;
  for (char digit : std::to_string(n)) {
    key.push_back(static_cast<char16_t>(digit));
  }
  return n >= 0 && n < 10 ? u'0' + key : key;
}

}  // namespace sorvane
