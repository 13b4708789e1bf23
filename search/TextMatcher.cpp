#include "search/TextMatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Cp936Units.h"
#include "platform/FileSystem.h"
#include "platform/TextUnits.h"
#include "search/ByteSearch.h"
#include "search/DecodingSearch.h"
#include "search/DoubtfulMatch.h"
#include "search/TextForms.h"

namespace sorvane {

namespace {

// The first chunk then holds any byte-order mark whole.
constexpr std::size_t kMinChunkSize = 4;

// Reads until size bytes are in or the file ends; -1 on a read error.
std::ptrdiff_t Fill(platform::FileReader& reader, char* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const std::ptrdiff_t count = reader.Read(buffer + filled, size - filled);
    if (count < 0)
      return -1;
    if (count == 0)
      break;
    filled += static_cast<std::size_t>(count);
  }
  return static_cast<std::ptrdiff_t>(filled);
}

// True when the UTF-16LE form of the text has a zero high byte: a hit at an even offset then
// puts a zero byte at an odd one, so the hit itself shows the file is no accident.
bool HoldsOddZero(const DecodingForm& utf16le) {
  for (std::size_t i = 1; i < utf16le.bytes.size(); i += 2) {
    if (utf16le.bytes[i] == '\0')
      return true;
  }
  return false;
}

// True when bytes, which start at the file offset at, hold a zero byte at an odd offset.
bool OddZeroIn(std::string_view bytes, std::uint64_t at) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  for (const char* zero = begin; (zero = static_cast<const char*>(std::memchr(
                                      zero, 0, static_cast<std::size_t>(end - zero)))) != nullptr;
       ++zero) {
    if ((at + static_cast<std::uint64_t>(zero - begin)) % 2 == 1)
      return true;
  }
  return false;
}

// What a run searches every file for, worked out once from the text.
struct Needles {
  Needles(std::u16string findText, std::size_t chunk)
      : text(std::move(findText)),
        chunkSize(std::max(chunk, kMinChunkSize)),
        forms(text.empty() ? TextForms{} : MakeTextForms(text)),
        utf16le(forms.utf16le.bytes),
        utf8(forms.utf8.bytes),
        cp936(forms.cp936.bytes) {
    // An ASCII text has the same UTF-8 and 936 bytes: one search then serves both.
    shared = forms.utf8.plan == SearchPlan::Bytes && forms.cp936.plan == SearchPlan::Bytes &&
             forms.utf8.bytes == forms.cp936.bytes;
    utf16leOddZero = HoldsOddZero(forms.utf16le);
    for (const DecodingForm* form : {&forms.utf16le, &forms.utf8, &forms.cp936}) {
      if (form->plan == SearchPlan::Bytes)
        overlap = std::max(overlap, form->bytes.size() - 1);
    }
  }

  std::u16string text;
  std::size_t chunkSize;
  TextForms forms;
  ByteSearch utf16le;
  ByteSearch utf8;
  ByteSearch cp936;
  bool shared = false;
  bool utf16leOddZero = false;  // any UTF-16LE hit shows a zero byte at an odd offset
  std::size_t overlap = 0;      // bytes each window keeps of the one before, so no hit is cut
};

// The search of one file, window by window. Each window holds the bytes kept from the one
// before and then a chunk of new ones; hits are checked against the file's offsets. Once a
// decoding has been found, only the decodings tried before it are still searched for. A
// UTF-16LE hit that may be doubtful keeps UTF-8 and code page 936 searched for, and the file
// is looked through for a zero byte at an odd offset from then on; files without such a hit,
// nearly all of them, cost nothing more.
class FileScan {
 public:
  explicit FileScan(const Needles& needles) : m_(needles) {
    if (m_.forms.utf8.plan == SearchPlan::Decode) {
      utf8Decoding_.emplace(DecodingSearch::Charset::Utf8, m_.text);
    }
    if (m_.forms.cp936.plan == SearchPlan::Decode) {
      cp936Decoding_.emplace(DecodingSearch::Charset::Cp936, m_.text);
    }
  }

  // Searches the window. Bytes from fresh on are new; atEnd says that the window ends the file.
  void Search(std::string_view window, std::size_t fresh, bool atEnd) {
    if (offset_ == 0) {
      hits_.utf16leMark = window.starts_with(platform::kUtf16leByteOrderMark);
      utf8Bom_ = window.starts_with(platform::kUtf8ByteOrderMark);
    }
    if (!hits_.utf16le) {
      if (SearchUtf16le(window)) {
        hits_.utf16le = true;
        hits_.oddZeroByte = m_.utf16leOddZero || FindsOddZero(window, 0);
        uncheckedBytes_ = offset_;
      }
    } else if (!hits_.oddZeroByte) {
      hits_.oddZeroByte = FindsOddZero(window, fresh);
    }
    if (Done() || !Wanted(Decoding::Utf8))
      return;
    if (const auto hit = SearchUtf8AndCp936(window, window.substr(fresh), atEnd))
      hits_.later = hit;
  }

  // What the scan has found so far.
  const DecodingHits& Hits() const { return hits_; }

  // True once no decoding tried earlier than the one found is left to search for.
  bool Done() const {
    return hits_.utf16le && !IsDoubtfulUtf16le(hits_.utf16leMark, hits_.oddZeroByte);
  }

  // The leading bytes of the file that were not looked through for a zero byte at an odd
  // offset, when the answer depends on them: the bytes before the window of a UTF-16LE hit
  // that is doubtful in all the rest.
  std::uint64_t UncheckedBytes() const { return Done() || !hits_.utf16le ? 0 : uncheckedBytes_; }

  void SetOddZeroBefore() { hits_.oddZeroByte = true; }

  // Moves on to the next window, which starts at newStart of this one.
  void Advance(std::string_view window, std::size_t newStart) {
    oddLeadRun_ = platform::Cp936Boundaries(window, oddLeadRun_).OddRunBefore(newStart);
    offset_ += newStart;
  }

 private:
  bool Wanted(Decoding decoding) const { return !hits_.later || decoding < *hits_.later; }

  bool SearchUtf16le(std::string_view window) const {
    const auto utf16le = [&](std::size_t pos) { return IsUtf16leText(pos); };
    return m_.forms.utf16le.plan == SearchPlan::Bytes && m_.utf16le.AnyHit(window, utf16le);
  }

  bool FindsOddZero(std::string_view window, std::size_t from) const {
    return OddZeroIn(window.substr(from), offset_ + from);
  }

  // Only called while UTF-8 is wanted; code page 936 may already have been found.
  std::optional<Decoding> SearchUtf8AndCp936(std::string_view window, std::string_view freshBytes,
                                             bool atEnd) {
    platform::Cp936Boundaries boundaries(window, oddLeadRun_);
    const auto cp936 = [&](std::size_t pos) { return boundaries.At(pos); };
    const bool cp936Wanted = Wanted(Decoding::Cp936);
    if (m_.shared) {
      // One search serves both; a hit that is no UTF-8 text may still be 936 text.
      bool cp936Hit = false;
      const bool utf8Hit = m_.utf8.AnyHit(window, [&](std::size_t pos) {
        if (IsUtf8Text(pos))
          return true;
        cp936Hit = cp936Hit || (cp936Wanted && cp936(pos));
        return false;
      });
      if (utf8Hit)
        return Decoding::Utf8;
      return cp936Hit ? std::optional(Decoding::Cp936) : std::nullopt;
    }
    const auto utf8 = [&](std::size_t pos) { return IsUtf8Text(pos); };
    if ((m_.forms.utf8.plan == SearchPlan::Bytes && m_.utf8.AnyHit(window, utf8)) ||
        Decodes(utf8Decoding_, freshBytes, atEnd)) {
      return Decoding::Utf8;
    }
    if (cp936Wanted &&
        ((m_.forms.cp936.plan == SearchPlan::Bytes && m_.cp936.AnyHit(window, cp936)) ||
         Decodes(cp936Decoding_, freshBytes, atEnd))) {
      return Decoding::Cp936;
    }
    return std::nullopt;
  }

  // UTF-16LE code units start at even offsets; a byte-order mark is not text.
  bool IsUtf16leText(std::size_t pos) const {
    const std::uint64_t at = offset_ + pos;
    return at % 2 == 0 && !(hits_.utf16leMark && at == 0);
  }

  // A valid UTF-8 form starts with a byte no sequence can take in, so every hit is a
  // character boundary; only the byte-order mark is not text.
  bool IsUtf8Text(std::size_t pos) const { return !(utf8Bom_ && offset_ + pos == 0); }

  static bool Decodes(std::optional<DecodingSearch>& decoding, std::string_view bytes, bool atEnd) {
    return decoding && decoding->Feed(bytes, atEnd);
  }

  const Needles& m_;
  std::uint64_t offset_ = 0;  // the file offset of the window's first byte
  bool utf8Bom_ = false;
  bool oddLeadRun_ = false;  // an odd run of 936 lead bytes ends right before the window
  std::optional<DecodingSearch> utf8Decoding_;
  std::optional<DecodingSearch> cp936Decoding_;
  DecodingHits hits_;
  std::uint64_t uncheckedBytes_ = 0;
};

// Reads the rest of a file, so that a file that cannot be read to its end does not match.
bool ReadsToEnd(platform::FileReader& reader, std::vector<char>& buffer, std::size_t chunkSize,
                const std::function<bool()>& keepGoing) {
  for (;;) {
    if (!keepGoing())
      return false;
    const std::ptrdiff_t got = Fill(reader, buffer.data(), chunkSize);
    if (got < 0)
      return false;
    if (static_cast<std::size_t>(got) < chunkSize)
      return true;
  }
}

// Looks through the first count bytes of a file read to its end already for a zero byte at
// an odd offset.
bool LeadingBytesHoldOddZero(platform::FileReader& reader, std::vector<char>& buffer,
                             std::size_t chunkSize, std::uint64_t count,
                             const std::function<bool()>& keepGoing) {
  if (!reader.Rewind())
    return false;
  for (std::uint64_t at = 0; at < count;) {
    if (!keepGoing())
      return false;
    const std::ptrdiff_t got =
        Fill(reader, buffer.data(),
             static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, count - at)));
    if (got <= 0)
      return false;
    if (OddZeroIn(std::string_view(buffer.data(), static_cast<std::size_t>(got)), at))
      return true;
    at += static_cast<std::uint64_t>(got);
  }
  return false;
}

// The answer once the whole file has been searched.
std::optional<FileMatch> Answer(FileScan& scan, platform::FileReader& reader,
                                std::vector<char>& buffer, std::size_t chunkSize,
                                const std::function<bool()>& keepGoing) {
  if (const std::uint64_t unchecked = scan.UncheckedBytes();
      unchecked > 0 && LeadingBytesHoldOddZero(reader, buffer, chunkSize, unchecked, keepGoing))
    scan.SetOddZeroBefore();
  return ReportedMatch(scan.Hits());
}

// Searches an open file window by window, to its end unless UTF-16LE, the first decoding
// tried, holds the text and the match is not doubtful; a hit still needs the rest of the file
// to read.
std::optional<FileMatch> ContainsText(const Needles& needles, platform::FileReader& reader,
                                      const std::function<bool()>& keepGoing,
                                      std::vector<char>& buffer) {
  const std::size_t chunkSize = needles.chunkSize;
  const std::size_t overlap = needles.overlap;
  if (buffer.size() < chunkSize + overlap)
    buffer.resize(chunkSize + overlap);
  FileScan scan(needles);
  std::size_t kept = 0;
  for (;;) {
    const std::ptrdiff_t got = Fill(reader, buffer.data() + kept, chunkSize);
    if (got < 0)
      return std::nullopt;
    const bool atEnd = static_cast<std::size_t>(got) < chunkSize;
    const std::string_view window(buffer.data(), kept + static_cast<std::size_t>(got));
    scan.Search(window, kept, atEnd);
    if (atEnd)
      return Answer(scan, reader, buffer, chunkSize, keepGoing);
    if (scan.Done()) {
      return ReadsToEnd(reader, buffer, chunkSize, keepGoing) ? ReportedMatch(scan.Hits())
                                                              : std::nullopt;
    }
    if (!keepGoing())
      return std::nullopt;
    const std::size_t newStart = window.size() > overlap ? window.size() - overlap : 0;
    scan.Advance(window, newStart);
    kept = window.size() - newStart;
    std::memmove(buffer.data(), buffer.data() + newStart, kept);
  }
}

// An empty text occurs in any decoded text that is not empty: what the first bytes of a file
// decode to, past a byte-order mark, decides.
std::optional<Decoding> FirstDecodingWithText(platform::FileReader& reader) {
  char head[4];
  const std::ptrdiff_t got = Fill(reader, head, sizeof head);
  if (got <= 0)
    return std::nullopt;
  const std::string_view bytes(head, static_cast<std::size_t>(got));
  const std::size_t utf16leBytes =
      bytes.starts_with(platform::kUtf16leByteOrderMark) ? bytes.size() - 2 : bytes.size();
  if (utf16leBytes >= 2)
    return Decoding::Utf16le;
  if (!bytes.starts_with(platform::kUtf8ByteOrderMark) ||
      bytes.size() > platform::kUtf8ByteOrderMark.size())
    return Decoding::Utf8;
  return Decoding::Cp936;
}

}  // namespace

struct TextMatcher::Impl {
  Needles needles;
};

TextMatcher::TextMatcher(std::u16string findText, std::size_t chunkSize)
    : impl_(std::make_shared<const Impl>(Impl{Needles(std::move(findText), chunkSize)})) {}

TextMatcher::~TextMatcher() = default;
TextMatcher::TextMatcher(const TextMatcher&) = default;
TextMatcher& TextMatcher::operator=(const TextMatcher&) = default;
TextMatcher::TextMatcher(TextMatcher&&) noexcept = default;
TextMatcher& TextMatcher::operator=(TextMatcher&&) noexcept = default;

std::optional<FileMatch> TextMatcher::FileContainsText(const std::filesystem::path& file,
                                                       const std::function<bool()>& keepGoing,
                                                       platform::FileOrigin origin) const {
  platform::FileReader reader(file, origin);
  std::vector<char> readBuffer;
  return FileContainsText(reader, keepGoing, readBuffer);
}

std::optional<FileMatch> TextMatcher::FileContainsText(platform::FileReader& reader,
                                                       const std::function<bool()>& keepGoing,
                                                       std::vector<char>& readBuffer) const {
  if (!reader.IsOpen())
    return std::nullopt;
  if (impl_->needles.text.empty()) {
    const std::optional<Decoding> first = FirstDecodingWithText(reader);
    return first ? std::optional(FileMatch{*first, false}) : std::nullopt;
  }
  return ContainsText(impl_->needles, reader, keepGoing, readBuffer);
}

}  // namespace sorvane
