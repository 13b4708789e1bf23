#include "search/ExtensionFilter.h"

#include <algorithm>

namespace sorvane {

std::u16string_view FileExtension(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name : name.substr(dot + 1);
}

bool IsWantedExtension(std::u16string_view ext, const std::vector<std::u16string>& extList) {
  return std::any_of(extList.begin(), extList.end(), [ext](const std::u16string& wanted) {
    return wanted == u"*" || wanted == ext;
  });
}

bool WantsEveryExtension(const std::vector<std::u16string>& extList) {
  return std::find(extList.begin(), extList.end(), u"*") != extList.end();
}

std::vector<std::u16string> SplitExtensionList(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  while (true) {
    const std::size_t comma = text.find(u',');
    pieces.emplace_back(text.substr(0, comma));
    if (comma == std::u16string_view::npos)
      return pieces;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace sorvane
