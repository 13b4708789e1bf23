#include "search/CurrentFileText.h"

namespace sorvane {

namespace {
constexpr std::size_t kWholeBelow = 94;
constexpr std::size_t kHeadLength = 14;
constexpr std::size_t kTailLength = 75;
}  // namespace

std::u16string CurrentFileText(std::u16string_view path) {
  if (path.size() < kWholeBelow)
    return std::u16string(path);
  std::u16string text(path.substr(0, kHeadLength));
  text += u"...";
  text += path.substr(path.size() - kTailLength);
  return text;
}

}  // namespace sorvane
