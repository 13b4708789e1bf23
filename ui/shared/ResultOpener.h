#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "search/SearchResult.h"
#include "ui/shared/EditorLauncher.h"

namespace sorvane {

// The double-click on the result list, for every window.
//
// editorText is the editor box's untrimmed text; selected is the first selected result, or
// nullptr when none is selected. When the text trimmed of blanks names no ordinary file (a
// folder, a missing, hidden or system file, or nothing at all), flashEditor is called and
// nothing else happens. Otherwise saveHistory runs (it stores the box's untrimmed text), and
// then, when a result is selected, the editor is started on the result's native path, at the
// first line holding findText where the editor is one that can be told a line (EditorCommand.h)
// and findText is given. A text holding "%path%" is an argument template instead, whose program
// is checked the same way. A failure to start is not reported.
void OpenResult(const std::u16string& editorText, const SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                EditorLauncher& launcher, std::u16string_view findText = {});

// The same for a file (nullptr: none) at a line: lineOf, asked only once the editor passed its
// check, gives the line counted from 1, or 0 when it is not known.
void OpenFileAtLine(const std::u16string& editorText, const std::filesystem::path* file,
                    const std::function<std::int64_t()>& lineOf,
                    const std::function<void()>& flashEditor,
                    const std::function<void()>& saveHistory, EditorLauncher& launcher);

}  // namespace sorvane
