#pragma once

#include <string>
#include <string_view>

// The first of the usual graphical text editors that is installed in one of the folders of
// searchPath (a list of folders separated by ":", as in PATH), as a full path; "/usr/bin/gedit"
// when none is, so the user still sees what is expected there.
std::u16string FirstInstalledEditor(std::string_view searchPath);
