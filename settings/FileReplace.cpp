#include "settings/FileReplace.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The native path of a text; nothing when the text has no native form (a lone surrogate).
std::optional<fs::path> NativePathOf(const std::u16string& text) {
  try {
    return fs::path(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A read-only attribute, or a file that cannot be opened for writing (for instance one that
// another program holds open without sharing), keeps the file as it is.
bool MayReplace(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) {
    return !error || error == std::errc::no_such_file_or_directory;
  }
  if (!fs::is_regular_file(status) ||
      (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return false;
  }
  std::ofstream probe(path, std::ios::binary | std::ios::app);
  return probe.is_open();
}

// A name beside path that no other save, in this process or another, uses at the same time.
fs::path TemporaryPathFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path temporary = path;
  temporary += ".tmp" + std::to_string(stamp) + "-" + std::to_string(counter++);
  return temporary;
}

bool WriteNewFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out.good();
}

}  // namespace

bool PathExistsAt(const std::u16string& path) {
  const std::optional<fs::path> native = NativePathOf(path);
  std::error_code error;
  return native && fs::exists(fs::symlink_status(*native, error));
}

std::optional<std::string> ReadWholeFile(const std::u16string& path) {
  const std::optional<fs::path> native = NativePathOf(path);
  std::error_code error;
  if (!native || !fs::is_regular_file(*native, error)) {
    return std::nullopt;
  }
  std::ifstream in(*native, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string bytes;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes;
}

bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes) {
  const std::optional<fs::path> target = NativePathOf(path);
  if (!target || !MayReplace(*target)) {
    return false;
  }
  const fs::path temporary = TemporaryPathFor(*target);
  std::error_code error;
  bool done = WriteNewFile(temporary, bytes);
  if (done && fs::exists(*target, error)) {
    fs::permissions(temporary, fs::status(*target, error).permissions(), error);
  }
  if (done) {
    fs::rename(temporary, *target, error);
    done = !error;
  }
  if (!done) {
    fs::remove(temporary, error);
  }
  return done;
}
