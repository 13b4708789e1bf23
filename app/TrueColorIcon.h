#pragma once

#include <string>

class QWidget;

// Gives window the small icon at iconIndex of an icon file or executable. An empty or missing
// file means the program's own executable, whose icon group is the program's icon.
void SetTrueColorIcon(QWidget& window, const std::u16string& file, int iconIndex);
