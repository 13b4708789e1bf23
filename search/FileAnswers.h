#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "search/FileMatch.h"

#include "search/SearchResult.h"
#include "search/TextMatcher.h"

namespace sorvane {

// Where a run learns whether a file's text holds FindText: from the matcher on the calling
// thread, or from the read-ahead of the worker threads. Asked once per file that passed the
// filter, in the walk's order.
class FileAnswers {
 public:
  virtual ~FileAnswers() = default;
  // The decoding a file holding FindText is reported in, as TextMatcher::FileContainsText tells.
  // keepGoing runs the event pump while the answer takes its time; once it answers false the
  // file is abandoned and counts as no match.
  virtual std::optional<FileMatch> FileContainsText(const SearchResult& file,
                                                    const std::function<bool()>& keepGoing) = 0;
  // The system's error code when the file of the last answer could not be opened or read;
  // 0 when it could, or when the answer was abandoned.
  virtual unsigned long ReadError() const { return 0; }
};

// The matcher itself, reading the file on the calling thread into a buffer kept for the run.
class MatcherAnswers : public FileAnswers {
 public:
  explicit MatcherAnswers(const TextMatcher& matcher) : matcher_(matcher) {}
  std::optional<FileMatch> FileContainsText(const SearchResult& file,
                                            const std::function<bool()>& keepGoing) override {
    platform::FileReader reader(file.nativePath, platform::FileOrigin::Listed);
    const std::optional<FileMatch> found =
        matcher_.FileContainsText(reader, keepGoing, readBuffer_);
    readError_ = reader.Error();
    return found;
  }
  unsigned long ReadError() const override { return readError_; }

 private:
  const TextMatcher& matcher_;
  unsigned long readError_ = 0;
  std::vector<char> readBuffer_;
};

}  // namespace sorvane
