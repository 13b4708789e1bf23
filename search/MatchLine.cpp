#include "search/MatchLine.h"

#include <algorithm>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextUnits.h"
#include "search/DecodedStream.h"

namespace sorvane {

namespace {

constexpr std::size_t kChunkSize = std::size_t{64} << 10;
// A line longer than this keeps only its last part until the text turns up in it.
constexpr std::size_t kLineLimit = std::size_t{64} << 10;
constexpr char16_t kEllipsis = u'\u2026';

// The excerpt's first and last unit: about the excerpt length around the match, more after it
// where the line starts soon before, never splitting a surrogate pair.
std::pair<std::size_t, std::size_t> ExcerptBounds(std::u16string_view line, std::size_t matchAt,
                                                  std::size_t textSize) {
  const std::size_t length = std::max(kMatchExcerptLength, textSize);
  const std::size_t before = (length - textSize) / 2;
  std::size_t start = matchAt > before ? matchAt - before : 0;
  std::size_t end = std::min(line.size(), start + length);
  start = end > length ? std::min(start, end - length) : 0;
  if (start > 0 && platform::IsLowSurrogate(line[start]))
    --start;
  if (end < line.size() && end > 0 && platform::IsHighSurrogate(line[end - 1]))
    ++end;
  return {start, end};
}

std::u16string Shown(std::u16string_view units) {
  std::u16string shown(units);
  for (char16_t& c : shown) {
    if (c < 0x20 || c == 0x7F)
      c = u' ';
  }
  return shown;
}

}  // namespace

MatchLineSearch::MatchLineSearch(std::u16string_view text) : text_(text) {}

bool MatchLineSearch::Feed(std::u16string_view units) {
  while (!done_ && !units.empty()) {
    const std::size_t lineFeed = units.find(u'\n');
    const std::u16string_view piece = units.substr(0, lineFeed);
    done_ = FeedLinePiece(piece);
    if (done_ || lineFeed == std::u16string_view::npos)
      break;
    done_ = EndLine();
    units.remove_prefix(lineFeed + 1);
  }
  return done_;
}

bool MatchLineSearch::FeedLinePiece(std::u16string_view piece) {
  if (matchAt_) {
    // Only the context after the match is still wanted.
    const std::size_t wanted = *matchAt_ + std::max(kMatchExcerptLength, text_.size()) + 1;
    line_.append(piece.substr(0, wanted > line_.size() ? wanted - line_.size() : 0));
    return ExcerptComplete();
  }
  const std::size_t searchFrom = line_.size() >= text_.size() ? line_.size() - text_.size() + 1 : 0;
  line_.append(piece);
  const std::size_t at = line_.find(text_, searchFrom);
  if (at != std::u16string::npos) {
    matchAt_ = at;
    return ExcerptComplete();
  }
  if (line_.size() > kLineLimit)
    DropLineHead();
  return false;
}

bool MatchLineSearch::EndLine() {
  if (matchAt_)
    return true;
  ++lineNumber_;
  line_.clear();
  lineHeadDropped_ = false;
  return false;
}

bool MatchLineSearch::ExcerptComplete() const {
  return line_.size() > *matchAt_ + std::max(kMatchExcerptLength, text_.size());
}

// Keeps what a match starting later could still need: its start and the context before it.
void MatchLineSearch::DropLineHead() {
  const std::size_t keep = text_.size() - 1 + kMatchExcerptLength;
  if (line_.size() <= keep)
    return;
  line_.erase(0, line_.size() - keep);
  lineHeadDropped_ = true;
}

std::optional<MatchLine> MatchLineSearch::Finish() {
  if (!matchAt_)
    return std::nullopt;
  auto [start, end] = ExcerptBounds(line_, *matchAt_, text_.size());
  // The carriage return of a CR LF line end is no part of the line.
  if (end == line_.size() && end > *matchAt_ + text_.size() && line_.back() == u'\r')
    --end;
  MatchLine found{lineNumber_, {}};
  if (start > 0 || lineHeadDropped_)
    found.excerpt += kEllipsis;
  found.excerpt += Shown(std::u16string_view(line_).substr(start, end - start));
  if (end < line_.size() && !(end + 1 == line_.size() && line_[end] == u'\r'))
    found.excerpt += kEllipsis;
  return found;
}

std::optional<MatchLine> FindMatchLine(const std::filesystem::path& file, Decoding decoding,
                                       std::u16string_view text) {
  if (text.empty() || text.find(u'\n') != std::u16string_view::npos)
    return std::nullopt;
  platform::FileReader reader(file);
  if (!reader.IsOpen())
    return std::nullopt;
  DecodedStream stream(decoding);
  MatchLineSearch search(text);
  std::vector<char> buffer(kChunkSize);
  for (;;) {
    const std::ptrdiff_t got = reader.Read(buffer.data(), buffer.size());
    if (got < 0)
      return std::nullopt;
    const bool atEnd = got == 0;
    if (search.Feed(
            stream.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), atEnd)) ||
        atEnd)
      return search.Finish();
  }
}

}  // namespace sorvane
