#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "search/Decoding.h"
#include "search/FileMatch.h"

namespace sorvane {

// Decides whether a file's text, decoded as UTF-16LE, as UTF-8 or as code page 936, contains
// a text. Built once per run from the text searched for; matching a file reads it in chunks of
// bounded size, so a file of any size costs bounded memory. The raw bytes are searched for the
// text's byte form in each decoding, and a file is decoded only when the text holds what its
// bytes cannot decide (U+FFFD, a lone surrogate); the answer is that of decoding the whole
// file each way. chunkSize is for tests; it is raised to at least 4 bytes.
class TextMatcher {
 public:
  // 64 KiB: large enough that a read's fixed cost is small beside its copy, small enough that
  // the copy stays in the core's own cache while the chunk is searched.
  static constexpr std::size_t kDefaultChunkSize = std::size_t{64} << 10;

  explicit TextMatcher(std::u16string findText, std::size_t chunkSize = kDefaultChunkSize);
  ~TextMatcher();
  // A copy shares what the text was worked out to, which never changes: a worker that outlives
  // a run keeps its own copy.
  TextMatcher(const TextMatcher&);
  TextMatcher& operator=(const TextMatcher&);
  TextMatcher(TextMatcher&&) noexcept;
  TextMatcher& operator=(TextMatcher&&) noexcept;

  // The first of UTF-16LE, UTF-8 and code page 936 whose decoding of the file contains the
  // text, or none when no decoding does; a UTF-16LE match that is doubtful gives way to a
  // later decoding that holds the text too (ReportedMatch). keepGoing is asked between chunks; when
  // it answers false the file is abandoned and counts as no match. A file that cannot be opened or
  // read to its end does not match, and neither does an empty one. An empty text is found, first in
  // the UTF-16LE decoding, in any file whose first bytes can be read: only those are read.
  // origin tells whether file was listed as a regular file (see platform::FileReader).
  std::optional<FileMatch> FileContainsText(
      const std::filesystem::path& file, const std::function<bool()>& keepGoing,
      platform::FileOrigin origin = platform::FileOrigin::Anywhere) const;
  // The same for a file already opened, read from its start. The chunks are read into
  // readBuffer, which the caller keeps from file to file; it is grown as needed.
  std::optional<FileMatch> FileContainsText(platform::FileReader& reader,
                                            const std::function<bool()>& keepGoing,
                                            std::vector<char>& readBuffer) const;

 private:
  struct Impl;
  std::shared_ptr<const Impl> impl_;
};

}  // namespace sorvane
