#include "cli/ConsoleStream.h"

#include "platform/ProgramInfo.h"

namespace {

// A file or a pipe gets writes of this size; the buffer is sent once it holds as much.
constexpr std::size_t kBufferBytes = 64 * 1024;
// How long a terminal's reader may wait for a buffered line.
constexpr std::uint32_t kFrameMilliseconds = 15;

}  // namespace

ConsoleStream::ConsoleStream(Which which) {
  Open(which);
  lastFlush_ = platform::TickCount();
}

void ConsoleStream::Write(std::string_view text) {
  if (Failed())
    return;
  buffer_ += text;
  if (buffer_.size() >= kBufferBytes)
    Flush();
  else
    FlushIfDue();
}

void ConsoleStream::FlushIfDue() {
  if (interactive_ && !buffer_.empty() && platform::TickCount() - lastFlush_ >= kFrameMilliseconds)
    Flush();
}

bool ConsoleStream::Flush() {
  if (!Failed() && !buffer_.empty())
    Send(buffer_);
  buffer_.clear();
  lastFlush_ = platform::TickCount();
  return !Failed();
}

std::string ConsoleStream::FailureReason() const {
  return SystemReason(error_);
}
