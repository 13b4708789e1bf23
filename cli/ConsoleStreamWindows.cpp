#include <windows.h>

#include <algorithm>

#include "cli/ConsoleStream.h"
#include "platform/Utf8.h"

namespace {

// WriteConsoleW takes at most this many characters at a time on older systems.
constexpr std::size_t kConsoleChunk = 8 * 1024;

}  // namespace

void ConsoleStream::Open(Which which) {
  const HANDLE handle = GetStdHandle(which == Which::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    error_ = ERROR_INVALID_HANDLE;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  DWORD mode = 0;
  console_ = GetConsoleMode(handle, &mode) != 0;
  interactive_ = console_;
}

bool ConsoleStream::Send(std::string_view bytes) {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  if (console_) {
    std::u16string text = platform::DecodeUtf8(bytes);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t count = std::min(kConsoleChunk, text.size() - at);
      // A surrogate pair stays in one call.
      if (count > 1 && at + count < text.size() && text[at + count - 1] >= 0xD800 &&
          text[at + count - 1] < 0xDC00)
        --count;
      DWORD written = 0;
      if (!WriteConsoleW(handle, text.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
          written == 0) {
        error_ = GetLastError();
        return false;
      }
      at += written;
    }
    return true;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      error_ = GetLastError();
      if (error_ == 0)
        error_ = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

std::string SystemReason(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr)
    return "error " + std::to_string(error);
  std::u16string reason(reinterpret_cast<const char16_t*>(text), length);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r' ||
                             reason.back() == u' ' || reason.back() == u'.'))
    reason.pop_back();
  return platform::EncodeUtf8(reason);
}
