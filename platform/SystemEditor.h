#pragma once

#include <string>
#include <string_view>

namespace platform {

// The system's own text editor, offered on first start: Notepad on Windows; elsewhere the first
// installed of the usual graphical editors, looked up on PATH.
std::u16string SystemEditor();

// POSIX systems: the first of the usual graphical text editors that is installed in one of the
// folders of searchPath (folders separated by ":", as in PATH), as a full path;
// "/usr/bin/gedit" when none is, so the user still sees what is expected there.
std::u16string FirstInstalledEditor(std::string_view searchPath);

}  // namespace platform
