#include "search/CurrentFileText.h"

#include "platform/TextUnits.h"

namespace sorvane {

namespace {
constexpr std::size_t kWholeBelow = 94;
constexpr std::size_t kHeadLength = 14;
constexpr std::size_t kTailLength = 75;
constexpr std::u16string_view kCut = u"...";

std::u16string Cut(std::u16string_view head, std::u16string_view tail) {
  std::u16string text(head);
  text += kCut;
  text += tail;
  return text;
}

// What follows the head of a text that CurrentFileText made: after its cut when it has one.
std::u16string_view AfterHead(std::u16string_view text) {
  const std::size_t cutLength = kHeadLength + kCut.size() + kTailLength;
  if (text.size() == cutLength && text.substr(kHeadLength, kCut.size()) == kCut)
    return text.substr(kHeadLength + kCut.size());
  return text.substr(kHeadLength);
}

}  // namespace

std::u16string CurrentFileText(std::u16string_view path) {
  if (path.size() < kWholeBelow)
    return std::u16string(path);
  return Cut(path.substr(0, kHeadLength), path.substr(path.size() - kTailLength));
}

std::u16string FitCurrentFileText(std::u16string_view text,
                                  const std::function<bool(std::u16string_view)>& fits) {
  if (text.size() <= kHeadLength + kCut.size() || fits(text))
    return std::u16string(text);
  const std::u16string_view head = text.substr(0, kHeadLength);
  const std::u16string_view rest = AfterHead(text);
  const auto tail = [rest](std::size_t length) {
    std::u16string_view end = rest.substr(rest.size() - length);
    if (!end.empty() && platform::IsLowSurrogate(end.front()))
      end.remove_prefix(1);
    return end;
  };
  // The longest end that fits: a longer end is never narrower.
  std::size_t fitting = 0, tooLong = rest.size() + 1;
  while (tooLong - fitting > 1) {
    const std::size_t middle = fitting + (tooLong - fitting) / 2;
    if (fits(Cut(head, tail(middle))))
      fitting = middle;
    else
      tooLong = middle;
  }
  return Cut(head, tail(fitting));
}

}  // namespace sorvane
