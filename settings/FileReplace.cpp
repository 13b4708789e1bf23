#include "settings/FileReplace.h"

#include <chrono>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>
#include <variant>

#include "platform/FileWrite.h"

namespace sorvane {

namespace fs = std::filesystem;

namespace {

// What a temporary file's name adds to the settings file's name: ".tmp-", the saving process's
// id and random digits, all in hex.
constexpr std::string_view kTemporaryMark = ".tmp";

// A temporary file this much older than a save cannot belong to a save still under way (one
// takes milliseconds), so it was left by a save that was killed.
constexpr auto kLeftoverAge = std::chrono::minutes(1);

// How often, and how far apart, the rename is tried while another program holds the file.
constexpr int kRenameTries = 10;
constexpr auto kRenamePause = std::chrono::milliseconds(50);

// What the system answers for a path that names nothing, on both systems.
constexpr int kNoSuchFile = 2;

std::string Hex(unsigned long value, int minDigits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[value % 16]);
    value /= 16;
  } while (value != 0 || static_cast<int>(digits.size()) < minDigits);
  return digits;
}

fs::path RandomTemporaryPath(const fs::path& path) {
  static std::mt19937 random{std::random_device{}()};
  fs::path temporary = path;
  temporary += std::string(kTemporaryMark) + "-" + Hex(platform::CurrentProcessId(), 1) + "-" +
               Hex(random() & 0xFFFFFFFFu, 8);
  return temporary;
}

// The process that made a temporary file, for names of the "-<process>-<random>" form. The
// name is one IsTemporaryNameFor accepts, so its tail is ASCII.
std::optional<unsigned long> SavingProcess(const fs::path& name, const fs::path& fileName) {
  const auto& native = name.native();
  const std::string tail(native.begin() + static_cast<std::ptrdiff_t>(fileName.native().size() +
                                                                      kTemporaryMark.size()),
                         native.end());
  const std::size_t dash = tail.find('-', 1);
  // Process ids have 32 bits on both systems: at most 8 digits.
  if (tail.empty() || tail[0] != '-' || dash == std::string::npos || dash == 1 || dash > 9 ||
      tail.size() - dash - 1 != 8) {
    return std::nullopt;
  }
  return std::stoul(tail.substr(1, dash - 1), nullptr, 16);
}

bool IsLeftover(const fs::directory_entry& entry, const fs::path& fileName,
                fs::file_time_type now) {
  std::error_code failed;
  if (!entry.is_regular_file(failed) || failed) {
    return false;
  }
  const std::optional<unsigned long> process = SavingProcess(entry.path().filename(), fileName);
  if (process && !platform::ProcessIsRunning(*process)) {
    return true;
  }
  const fs::file_time_type written = entry.last_write_time(failed);
  return !failed && written < now - kLeftoverAge;
}

// A new temporary file beside path holding bytes, created under a name no other file has.
std::variant<fs::path, SaveFailure> WriteTemporaryFile(const fs::path& path,
                                                       std::string_view bytes) {
  platform::NewFileResult result{platform::NewFileStatus::Failed, kNoSuchFile};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temporary = RandomTemporaryPath(path);
    result = platform::WriteNewFile(temporary, bytes, path);
    if (result.status == platform::NewFileStatus::Created) {
      return temporary;
    }
    if (result.status == platform::NewFileStatus::Failed) {
      break;
    }
  }
  return SaveFailure{path, result.error};
}

// Renames temporary over path, trying again while another program holds path; when it holds
// it for longer, path is written in place, which keeps the content though not in one step.
int MoveIntoPlace(const fs::path& temporary, const fs::path& path, std::string_view bytes) {
  for (int attempt = 1;; ++attempt) {
    const platform::ReplaceResult result = platform::RenameOver(temporary, path);
    switch (result.status) {
      case platform::ReplaceStatus::Replaced:
        return 0;
      case platform::ReplaceStatus::Failed:
        return result.error;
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

void RemoveLeftoverTemporaries(const fs::path& path) {
  const fs::path target = platform::LinkTarget(path);
  const fs::file_time_type now = fs::file_time_type::clock::now();
  std::error_code error;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (IsTemporaryNameFor(entry->path().filename(), target.filename()) &&
        IsLeftover(*entry, target.filename(), now)) {
      std::error_code failed;
      fs::remove(entry->path(), failed);
    }
  }
}

std::optional<SaveFailure> ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
  if (path.empty()) {
    return SaveFailure{path, kNoSuchFile};
  }
  const fs::path target = platform::LinkTarget(path);
  if (const int refusal = platform::WriteRefusal(target)) {
    return SaveFailure{target, refusal};
  }
  if (platform::IsDanglingLink(target)) {
    const int error = platform::CreateThroughLink(target, bytes);
    return error == 0 ? std::nullopt : std::optional(SaveFailure{target, error});
  }
  RemoveLeftoverTemporaries(target);
  auto written = WriteTemporaryFile(target, bytes);
  if (const SaveFailure* failure = std::get_if<SaveFailure>(&written)) {
    return *failure;
  }
  const fs::path temporary = std::get<fs::path>(written);
  const int moveError = MoveIntoPlace(temporary, target, bytes);
  std::error_code error;
  fs::remove(temporary, error);
  return moveError == 0 ? std::nullopt : std::optional(SaveFailure{target, moveError});
}

}  // namespace sorvane
