#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Standard output or standard error, buffered, remembering its first write error. What is
// written is bytes on POSIX systems and UTF-8 on Windows, where a console is given the text
// itself (WriteConsoleW) and a file or a pipe the UTF-8 bytes. A terminal or console sees the
// buffer at most a frame late; a file or a pipe a buffer at a time.
class ConsoleStream {
 public:
  enum class Which { Output, Error };

  explicit ConsoleStream(Which which);
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  // Buffers text; after a write error it is dropped.
  void Write(std::string_view text);
  // Hands the buffer to the system when a terminal has waited a frame for it.
  void FlushIfDue();
  // Hands the buffer to the system; false when a write failed, now or before.
  bool Flush();

  bool Failed() const { return error_ != 0; }
  // The system's reason for the first write error, in the user's language.
  std::string FailureReason() const;

 private:
  // Per system: finds the stream (a closed one fails at once) and whether it is interactive.
  void Open(Which which);
  // Per system: writes bytes through; false with error_ set on a failure.
  bool Send(std::string_view bytes);

  std::string buffer_;
  std::intptr_t handle_ = -1;
  bool interactive_ = false;  // a terminal or a console, where a reader waits for each line
  bool console_ = false;      // a Windows console, written as UTF-16 text
  unsigned long error_ = 0;   // errno or GetLastError() of the first failure
  std::uint32_t lastFlush_ = 0;
};

// The system's text for an error code (errno or GetLastError()), as UTF-8.
std::string SystemReason(unsigned long error);
