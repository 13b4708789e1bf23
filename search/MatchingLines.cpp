#include "search/MatchingLines.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/TextUnits.h"
#include "search/DecodedStream.h"

namespace sorvane {

namespace {

constexpr std::size_t kChunkSize = std::size_t{64} << 10;
constexpr char16_t kEllipsis = u'\u2026';

// The part of line shown around the match at matchAt: the whole line when it is short enough,
// else kShownLineLength units with a third of them before the match, never splitting a
// surrogate pair.
std::pair<std::size_t, std::size_t> ShownBounds(std::u16string_view line, std::size_t matchAt,
                                                std::size_t textSize) {
  const std::size_t length = std::max(kShownLineLength, textSize);
  if (line.size() <= length)
    return {0, line.size()};
  const std::size_t before = (length - textSize) / 3;
  std::size_t start = matchAt > before ? matchAt - before : 0;
  start = std::min(start, line.size() - length);
  std::size_t end = start + length;
  if (start > 0 && platform::IsLowSurrogate(line[start]))
    --start;
  if (end < line.size() && platform::IsHighSurrogate(line[end - 1]))
    ++end;
  return {start, end};
}

}  // namespace

MatchingLinesCollector::MatchingLinesCollector(std::u16string text, std::size_t maxKept)
    : text_(std::move(text)), maxKept_(maxKept) {}

void MatchingLinesCollector::Feed(std::u16string_view units) {
  while (!units.empty()) {
    const std::size_t lineFeed = units.find(u'\n');
    FeedLinePiece(units.substr(0, lineFeed));
    if (lineFeed == std::u16string_view::npos)
      return;
    EndLine();
    units.remove_prefix(lineFeed + 1);
  }
}

void MatchingLinesCollector::Finish() {
  if (!line_.empty() || lineMatches_)
    EndLine();
}

void MatchingLinesCollector::FeedLinePiece(std::u16string_view piece) {
  if (lineMatches_) {
    // Only the context after the first match is still wanted, and only for a kept line.
    const std::size_t wanted =
        Keeping() ? matchAt_ + std::max(kShownLineLength, text_.size()) + 1 : 0;
    const std::size_t room = wanted > line_.size() ? wanted - line_.size() : 0;
    line_.append(piece.substr(0, room));
    lineTailDropped_ = lineTailDropped_ || piece.size() > room;
    return;
  }
  const std::size_t searchFrom = line_.size() >= text_.size() ? line_.size() - text_.size() + 1 : 0;
  line_.append(piece);
  const std::size_t at = line_.find(text_, searchFrom);
  if (at != std::u16string::npos) {
    lineMatches_ = true;
    matchAt_ = at;
    return;
  }
  // Keeps what a later match could still need: its start and the context shown before it.
  const std::size_t keep = text_.size() - 1 + (Keeping() ? kShownLineLength : 0);
  if (line_.size() > std::max<std::size_t>(keep, kChunkSize)) {
    line_.erase(0, line_.size() - keep);
    lineHeadDropped_ = true;
  }
}

void MatchingLinesCollector::EndLine() {
  if (lineMatches_) {
    if (Keeping()) {
      lines_.push_back(ShownLine());
      ++keptCount_;
    } else {
      ++moreLines_;
    }
  }
  ++lineNumber_;
  line_.clear();
  lineHeadDropped_ = lineTailDropped_ = lineMatches_ = false;
  matchAt_ = std::u16string::npos;
}

MatchingLine MatchingLinesCollector::ShownLine() const {
  std::u16string_view line = line_;
  if (!lineTailDropped_ && line.ends_with(u'\r') && line.size() > matchAt_ + text_.size())
    line.remove_suffix(1);
  auto [start, end] = ShownBounds(line, matchAt_, text_.size());
  MatchingLine shown{lineNumber_, {}, {}};
  if (start > 0 || lineHeadDropped_)
    shown.text += kEllipsis;
  const std::size_t offset = shown.text.size();
  for (char16_t c : line.substr(start, end - start))
    shown.text += c < 0x20 || c == 0x7F ? u' ' : c;
  if (end < line.size() || lineTailDropped_)
    shown.text += kEllipsis;
  const std::u16string_view kept = line.substr(start, end - start);
  for (std::size_t at = kept.find(text_); at != std::u16string_view::npos;
       at = kept.find(text_, at + text_.size()))
    shown.matchStarts.push_back(offset + at);
  return shown;
}

std::vector<MatchingLine> MatchingLinesCollector::TakeLines() {
  return std::exchange(lines_, {});
}

MatchingLinesTotal ReadMatchingLines(const std::filesystem::path& file, Decoding decoding,
                                     std::u16string_view text,
                                     const std::function<void(std::vector<MatchingLine>)>& onLines,
                                     const std::function<bool()>& keepGoing, std::size_t maxKept) {
  if (text.empty() || text.find(u'\n') != std::u16string_view::npos)
    return {};
  platform::FileReader reader(file);
  if (!reader.IsOpen())
    return {LinesEnd::Unreadable, 0};
  DecodedStream stream(decoding);
  MatchingLinesCollector collector{std::u16string(text), maxKept};
  std::vector<char> buffer(kChunkSize);
  for (;;) {
    if (!keepGoing())
      return {LinesEnd::Stopped, collector.MoreLines()};
    const std::ptrdiff_t got = reader.Read(buffer.data(), buffer.size());
    if (got < 0)
      return {LinesEnd::Unreadable, collector.MoreLines()};
    const bool atEnd = got == 0;
    collector.Feed(
        stream.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), atEnd));
    if (atEnd)
      collector.Finish();
    if (std::vector<MatchingLine> lines = collector.TakeLines(); !lines.empty())
      onLines(std::move(lines));
    if (atEnd)
      return {LinesEnd::Read, collector.MoreLines()};
  }
}

MatchingLinesReading::MatchingLinesReading(std::filesystem::path file, Decoding decoding,
                                           std::u16string text)
    : thread_([this, file = std::move(file), decoding, text = std::move(text)] {
        MatchingLinesTotal total;
        try {
          total = ReadMatchingLines(
              file, decoding, text,
              [this](std::vector<MatchingLine> lines) {
                const std::lock_guard lock(mutex_);
                std::move(lines.begin(), lines.end(), std::back_inserter(pending_));
              },
              [this] { return !stop_.load(); });
        } catch (...) {
          total.end = LinesEnd::Unreadable;  // out of memory: shown as a file that cannot be read
        }
        const std::lock_guard lock(mutex_);
        total_ = total;
        done_ = true;
      }) {}

MatchingLinesReading::~MatchingLinesReading() {
  stop_ = true;
  thread_.join();
}

MatchingLinesReading::Progress MatchingLinesReading::Take() {
  const std::lock_guard lock(mutex_);
  return {std::exchange(pending_, {}), done_, total_};
}

}  // namespace sorvane
