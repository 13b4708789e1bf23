#include "search/DecodedStream.h"

#include "platform/CodePages.h"
#include "platform/Cp936Units.h"
#include "platform/TextUnits.h"
#include "platform/Utf8.h"

namespace sorvane {

namespace {

bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::u16string DecodeUtf16le(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

std::string_view MarkOf(Decoding decoding) {
  switch (decoding) {
    case Decoding::Utf16le:
      return platform::kUtf16leByteOrderMark;
    case Decoding::Utf8:
      return platform::kUtf8ByteOrderMark;
    case Decoding::Cp936:
      break;
  }
  return {};
}

}  // namespace

std::size_t CompleteUnitsLength(Decoding decoding, std::string_view bytes) {
  switch (decoding) {
    case Decoding::Utf16le:
      return bytes.size() - bytes.size() % 2;
    case Decoding::Cp936:
      // An odd run of lead bytes at the end leaves its last byte waiting for the byte after it.
      return platform::Cp936Boundaries(bytes, false).OddRunBefore(bytes.size()) ? bytes.size() - 1
                                                                                : bytes.size();
    case Decoding::Utf8:
      break;
  }
  // A UTF-8 sequence is at most 4 bytes and never takes in a byte that is not a continuation,
  // so only a sequence started in the last 3 bytes can be unfinished.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    if (!IsUtf8Continuation(bytes[bytes.size() - back]))
      return bytes.size() - back;
  }
  return bytes.size();
}

std::u16string DecodedStream::Feed(std::string_view bytes, bool atEnd) {
  pending_.append(bytes);
  std::string_view data = pending_;
  if (atFileStart_) {
    const std::string_view mark = MarkOf(decoding_);
    if (data.size() < mark.size() && !atEnd)
      return {};  // too short to tell yet
    if (!mark.empty() && data.starts_with(mark))
      data.remove_prefix(mark.size());
    atFileStart_ = false;
  }
  const std::size_t complete =
      atEnd && decoding_ != Decoding::Utf16le ? data.size() : CompleteUnitsLength(decoding_, data);
  const std::string_view units = data.substr(0, complete);
  std::u16string text;
  switch (decoding_) {
    case Decoding::Utf16le:
      text = DecodeUtf16le(units);
      break;
    case Decoding::Utf8:
      text = platform::DecodeUtf8(units);
      break;
    case Decoding::Cp936:
      text = platform::DecodeCp936(units);
      break;
  }
  pending_ = atEnd ? std::string() : std::string(data.substr(complete));
  return text;
}

}  // namespace sorvane
