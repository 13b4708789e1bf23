#include "settings/FileReplace.h"

#include <chrono>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include "platform/FileWrite.h"

namespace sorvane {

namespace fs = std::filesystem;

namespace {

// What a temporary file's name adds to the settings file's name: ".tmp-" and random hex digits.
constexpr std::string_view kTemporaryMark = ".tmp";

// A temporary file this much older than a save cannot belong to a save still under way (one
// takes milliseconds), so it was left by a save that was killed.
constexpr auto kLeftoverAge = std::chrono::minutes(1);

// How often, and how far apart, the rename is tried while another program holds the file.
constexpr int kRenameTries = 10;
constexpr auto kRenamePause = std::chrono::milliseconds(50);

// A read-only attribute, or a file that cannot be opened for writing (for instance one that
// another user owns), keeps the file as it is.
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

fs::path RandomTemporaryPath(const fs::path& path) {
  static std::mt19937 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix = std::string(kTemporaryMark) + "-";
  for (int i = 0; i < 8; ++i) {
    suffix += kHex[random() % 16];
  }
  fs::path temporary = path;
  temporary += suffix;
  return temporary;
}

// A new temporary file beside path holding bytes, created under a name no other file has.
std::optional<fs::path> WriteTemporaryFile(const fs::path& path, std::string_view bytes) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temporary = RandomTemporaryPath(path);
    switch (platform::WriteNewFile(temporary, bytes)) {
      case platform::NewFileStatus::Created:
        return temporary;
      case platform::NewFileStatus::NameTaken:
        continue;
      case platform::NewFileStatus::Failed:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

void RemoveLeftoverTemporaries(const fs::path& path, fs::file_time_type saveStart) {
  std::error_code error;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!IsTemporaryNameFor(entry->path().filename(), path.filename())) {
      continue;
    }
    std::error_code failed;
    const fs::file_time_type written = entry->last_write_time(failed);
    if (!failed && entry->is_regular_file(failed) && !failed &&
        written < saveStart - kLeftoverAge) {
      fs::remove(entry->path(), failed);
    }
  }
}

// Renames temporary over path, trying again while another program holds path; when it holds
// it for longer, path is written in place, which keeps the content though not in one step.
bool MoveIntoPlace(const fs::path& temporary, const fs::path& path, std::string_view bytes) {
  for (int attempt = 1;; ++attempt) {
    switch (platform::RenameOver(temporary, path)) {
      case platform::ReplaceStatus::Replaced:
        return true;
      case platform::ReplaceStatus::Failed:
        return false;
      case platform::ReplaceStatus::TargetInUse:
        break;
    }
    if (attempt == kRenameTries) {
      return platform::OverwriteFile(path, bytes);
    }
    std::this_thread::sleep_for(kRenamePause);
  }
}

}  // namespace

bool IsTemporaryNameFor(const fs::path& name, const fs::path& fileName) {
  using Text = fs::path::string_type;
  const auto widened = [](std::string_view ascii) { return Text(ascii.begin(), ascii.end()); };
  const Text& text = name.native();
  const Text prefix = fileName.native() + widened(kTemporaryMark);
  if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  // Hex digits and "-": this version's names and the older ".tmp<stamp>-<count>" ones.
  return text.find_first_not_of(widened("0123456789abcdef-"), prefix.size()) == Text::npos;
}

bool PathExistsAt(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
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

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
  if (path.empty() || !MayReplace(path)) {
    return false;
  }
  const fs::file_time_type saveStart = fs::file_time_type::clock::now();
  const std::optional<fs::path> temporary = WriteTemporaryFile(path, bytes);
  if (!temporary) {
    return false;
  }
  std::error_code error;
  if (fs::exists(path, error)) {
    fs::permissions(*temporary, fs::status(path, error).permissions(), error);
  }
  RemoveLeftoverTemporaries(path, saveStart);
  const bool done = MoveIntoPlace(*temporary, path, bytes);
  fs::remove(*temporary, error);
  return done;
}

}  // namespace sorvane
