#pragma once

#include <array>

namespace sorvane {

// The four input boxes of the main window, in the order their histories are kept.
enum class InputBox { Folder, Filter, Pattern, Editor };

inline constexpr std::array<InputBox, 4> kInputBoxes = {InputBox::Folder, InputBox::Filter,
                                                        InputBox::Pattern, InputBox::Editor};

}  // namespace sorvane
