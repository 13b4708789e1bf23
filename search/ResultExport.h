#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchResult.h"

namespace sorvane {

// The result list as a work list for a spreadsheet: UTF-8 with a byte-order mark (so that
// spreadsheet programs read the Chinese), a heading row, then one row per result in list
// order, CR LF after each, of tab-separated columns: path, decoding, whether the match is
// doubtful ("是" or "否"), the number of the first line holding findText and that line's
// excerpt (both empty when the file no longer holds it). Tabs and line breaks inside a column
// become blanks. Reads each file again.
std::string ResultExportText(const std::vector<SearchResult>& results,
                             std::u16string_view findText);

// Writes an export to path, a new file or over the one there (the user chose to replace it);
// false when it cannot be written.
bool SaveResultExport(const std::filesystem::path& path, std::string_view bytes);

}  // namespace sorvane
