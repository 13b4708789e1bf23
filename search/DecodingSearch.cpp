#include "search/DecodingSearch.h"

#include <algorithm>

#include "platform/CodePages.h"
#include "platform/TextUnits.h"
#include "platform/Utf8.h"
#include "search/DecodedStream.h"

namespace sorvane {

namespace {

bool IsAscii(std::string_view bytes) {
  unsigned char any = 0;
  for (char b : bytes)
    any |= static_cast<unsigned char>(b);
  return any < 0x80;
}

void AppendWidened(std::u16string& text, std::string_view ascii) {
  text.append(ascii.begin(), ascii.end());
}

}  // namespace

DecodingSearch::DecodingSearch(Charset charset, std::u16string_view text)
    : charset_(charset),
      text_(text),
      asciiCannotHoldText_(
          std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; })) {}

// The length of the leading part of bytes that holds whole units only.
std::size_t DecodingSearch::CompleteLength(std::string_view bytes) const {
  return CompleteUnitsLength(charset_ == Charset::Cp936 ? Decoding::Cp936 : Decoding::Utf8, bytes);
}

bool DecodingSearch::Feed(std::string_view bytes, bool atEnd) {
  pending_.append(bytes);
  std::string_view data = pending_;
  if (atFileStart_ && charset_ == Charset::Utf8) {
    if (data.size() < platform::kUtf8ByteOrderMark.size() && !atEnd)
      return false;  // too short to tell yet
    if (data.starts_with(platform::kUtf8ByteOrderMark))
      data.remove_prefix(platform::kUtf8ByteOrderMark.size());
  }
  atFileStart_ = false;
  const std::size_t complete = atEnd ? data.size() : CompleteLength(data);
  const bool found = SearchUnits(data.substr(0, complete));
  pending_ = std::string(data.substr(complete));
  return found;
}

bool DecodingSearch::SearchUnits(std::string_view units) {
  std::u16string text = tail_;
  if (asciiCannotHoldText_ && IsAscii(units)) {
    // ASCII decodes to itself, so the text can only occur across the start of these units.
    const std::size_t head = std::min(units.size(), text_.size() - 1);
    AppendWidened(text, units.substr(0, head));
    if (text.find(text_) != std::u16string::npos)
      return true;
    if (units.size() > head) {
      text.clear();
      AppendWidened(text, units.substr(units.size() - head));
    }
  } else {
    text += charset_ == Charset::Utf8 ? platform::DecodeUtf8(units) : platform::DecodeCp936(units);
    if (text.find(text_) != std::u16string::npos)
      return true;
  }
  const std::size_t keep = std::min(text.size(), text_.size() - 1);
  tail_ = text.substr(text.size() - keep);
  return false;
}

}  // namespace sorvane
