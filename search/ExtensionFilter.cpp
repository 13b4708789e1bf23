#include "search/ExtensionFilter.h"

#include <algorithm>

#include "platform/PathText.h"

namespace sorvane {

namespace {

constexpr char16_t kSkipMark = u'!';

}  // namespace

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

// Greedy with one step back: a "*" first takes nothing, and each mismatch after it lets the
// last "*" take one code unit more. Linear in the name for each "*", never exponential.
bool MatchesNamePattern(std::u16string_view name, std::u16string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t star = std::u16string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      starName = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*')
    ++p;
  return p == pattern.size();
}

ExtensionFilter::ExtensionFilter(const std::vector<std::u16string>& extList) {
  for (const std::u16string& element : extList) {
    if (!element.empty() && element.front() == kSkipMark)
      skipped_.push_back(element.substr(1));
    else
      extensions_.push_back(element);
  }
  wantsEveryExtension_ = WantsEveryExtension(extensions_);
}

bool ExtensionFilter::WantsFile(std::u16string_view name) const {
  return (wantsEveryExtension_ || IsWantedExtension(FileExtension(name), extensions_)) &&
         !Skips(name);
}

bool ExtensionFilter::WantsListedFile(const std::filesystem::path& name) const {
  if (wantsEveryExtension_ && skipped_.empty())
    return true;
  return WantsFile(std::u16string_view(platform::DisplayText(name)));
}

bool ExtensionFilter::SkipsFolder(const std::filesystem::path& name) const {
  return !skipped_.empty() && Skips(platform::DisplayText(name));
}

bool ExtensionFilter::Skips(std::u16string_view name) const {
  return std::any_of(skipped_.begin(), skipped_.end(), [name](const std::u16string& pattern) {
    return MatchesNamePattern(name, pattern);
  });
}

}  // namespace sorvane
