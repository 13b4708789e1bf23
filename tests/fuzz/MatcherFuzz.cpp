// The fast matcher against the whole-file reference (whether a decoding holds the text, and
// which one first), on any file and on search texts drawn
// from the file's own decodings (so that most of them occur in it), at several chunk sizes.
//
// Input: three control bytes, then the file. The first picks the decoding the text is cut
// from (bits 0-1: UTF-16LE, UTF-8, 936, or the file's bytes read as UTF-16LE from offset 1)
// and a change to it (bits 2-3: none, the last unit altered, U+FFFD appended); the second
// says where the text starts, the third how many units it has.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "matcher/ReferenceMatcher.h"
#include "platform/CodePages.h"
#include "search/TextMatcher.h"

namespace sorvane {
namespace {

constexpr std::size_t kChunkSizes[] = {4, 5, 7, 16, 61, TextMatcher::kDefaultChunkSize};

std::u16string DecodedAs(std::string_view file, unsigned which) {
  switch (which % 4) {
    case 0:
      return reference::DecodeUtf16le(file);
    case 1:
      return reference::DecodeUtf8File(file);
    case 2:
      return platform::DecodeCp936(file);
    default:
      return file.empty() ? u"" : reference::DecodeUtf16le(file.substr(1));
  }
}

std::u16string SearchText(std::string_view file, unsigned how, unsigned start, unsigned length) {
  const std::u16string decoded = DecodedAs(file, how);
  std::u16string text = decoded.substr(start % (decoded.size() + 1), length % 24);
  switch ((how >> 2) % 4) {
    case 1:
      if (!text.empty())
        text.back() = static_cast<char16_t>(text.back() ^ 1);
      break;
    case 2:
      text += u'\uFFFD';
      break;
    default:
      break;
  }
  return text;
}

std::string Name(std::optional<FileMatch> match) {
  if (match && match->doubtful)
    return "doubtful UTF-16LE";
  const std::optional<Decoding> decoding = match ? std::optional(match->decoding) : std::nullopt;
  if (!decoding)
    return "no match";
  switch (*decoding) {
    case Decoding::Utf16le:
      return "UTF-16LE";
    case Decoding::Utf8:
      return "UTF-8";
    default:
      return "936";
  }
}

// One file per process, written for each input and removed after it: the matcher reads files
// by name, and libFuzzer may end the process without running exit handlers.
const std::filesystem::path& FilePath() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("sorvane-fuzz-matcher-" + std::to_string(getpid()));
  return path;
}

void WriteFile(std::string_view bytes) {
  std::FILE* file = std::fopen(FilePath().c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0)
    FailCheck("cannot write " + FilePath().string());
}

// One input, as the comment at the top lays it out.
int FuzzOne(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned how = input.Byte();
  const unsigned start = input.Byte();
  const unsigned length = input.Byte();
  const std::string_view file = input.Rest();
  const std::u16string text = SearchText(file, how, start, length);
  WriteFile(file);
  const std::optional<FileMatch> expected = reference::Match(file, text);
  for (std::size_t chunkSize : kChunkSizes) {
    const std::optional<FileMatch> found =
        TextMatcher(text, chunkSize).FileContainsText(FilePath(), [] { return true; });
    if (found != expected)
      FailCheck("the matcher answered " + Name(found) + ", the reference " + Name(expected) +
                ", for the text " + HexUnits(text) + "at chunk size " + std::to_string(chunkSize));
  }
  std::filesystem::remove(FilePath());
  return 0;
}

}  // namespace
}  // namespace sorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sorvane::FuzzOne(data, size);
}
