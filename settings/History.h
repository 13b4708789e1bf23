#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/HistoryBox.h"
#include "settings/SaveFailure.h"

namespace sorvane {

// Rebuilds one box's list around its current text: the text first, then the first
// historyMax old entries that differ from it.
void RebuildHistory(HistoryBox& box, std::int16_t historyMax);

// Rebuilds the four lists and writes them to the settings file in one save. A blank editor box
// stops before the editor list and before anything is written. Nothing when the lists were
// written or there was nothing to write; otherwise why the save failed (SaveFailureNotice
// decides whether the user is told).
std::optional<SaveFailure> SaveHistory(HistoryBoxes boxes, const std::filesystem::path& iniPath,
                                       std::int16_t historyMax);

}  // namespace sorvane
