#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sorvane {

// What the current-file label shows for a full path: the path itself when it is shorter than
// 94 code units, otherwise its first 14 code units, "..." and its last 75 (92 in all).
std::u16string CurrentFileText(std::u16string_view path);

// A label's text for CurrentFileText's text, where fits says whether a text fits the label.
// A text that fits is shown as it is. One that does not keeps its first 14 code units, "..."
// and as much of its end as fits: the core's cut is widened where it stands, an uncut path is
// cut after its head in the same way, so the label never shows two cuts and the file name at
// the end stays in view. The end never starts inside a surrogate pair.
std::u16string FitCurrentFileText(std::u16string_view text,
                                  const std::function<bool(std::u16string_view)>& fits);

}  // namespace sorvane
