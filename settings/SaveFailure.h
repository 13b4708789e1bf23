#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sorvane {

// A save of the settings file that changed nothing: the file it was to write and the system's
// error number (platform/FileWrite.h).
struct SaveFailure {
  std::filesystem::path file;
  int error = 0;
};

// What the user is told of a failed save: the file and the system's reason.
std::u16string SaveFailureMessage(const SaveFailure& failure);

// Whether the user has been told, in this run of the program, that a save failed. A save runs
// before every search, so only the first failure of a run is told; the rest would only repeat it.
class SaveFailureNotice {
 public:
  // The message for the first failed save this notice sees; nothing for a save that succeeded,
  // and nothing once a failure has been told.
  std::optional<std::u16string> MessageFor(const std::optional<SaveFailure>& failure);

 private:
  bool told_ = false;
};

}  // namespace sorvane
