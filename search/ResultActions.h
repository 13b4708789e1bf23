#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// What the result list's context menu offers, in its order. Open is the double-click;
// ShowLines opens the lines window (Ctrl+L), ExportResults saves the list (ResultExport.h).
enum class ResultAction { Open, ShowLines, ShowInFolder, CopyPath, CopyAllResults, ExportResults };

inline constexpr std::array<ResultAction, 6> kResultActions = {
    ResultAction::Open,     ResultAction::ShowLines,      ResultAction::ShowInFolder,
    ResultAction::CopyPath, ResultAction::CopyAllResults, ResultAction::ExportResults};

// The menu text of an action.
std::u16string ResultActionText(ResultAction action);

// Whether an action can be chosen from a menu opened on a result (onResult) or beside the
// rows, in a list that holds results or not.
bool ResultActionEnabled(ResultAction action, bool onResult, bool anyResults);

// Every result's path, one a line in list order, the lines joined by lineBreak.
std::u16string ResultListText(const std::vector<std::u16string>& paths,
                              std::u16string_view lineBreak);

}  // namespace sorvane
