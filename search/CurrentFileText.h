#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// What the current-file label shows for a full path: the path itself when it is shorter than
// 94 code units, otherwise its first 14 code units, "..." and its last 75 (92 in all).
std::u16string CurrentFileText(std::u16string_view path);

}  // namespace sorvane
