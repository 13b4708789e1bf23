#pragma once

#include <functional>
#include <string_view>

#include <QString>

#include "search/SearchResult.h"
#include "ui/shared/EditorLauncher.h"

// The double-click on the result list.
//
// editorText is the editor box's untrimmed text; selected is the first selected result, or
// nullptr when none is selected. When the text trimmed of blanks names no ordinary file (a
// folder, a missing, hidden or system file, or nothing at all), flashEditor is called and
// nothing else happens. Otherwise saveHistory runs (it stores the box's untrimmed text), and
// then, when a result is selected, the editor named by the trimmed text is started on the
// result's native path, at the first line holding findText where the editor can be told one
// (sorvane::OpenResult). A failure to start is not reported.
void OpenResult(const QString& editorText, const sorvane::SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                sorvane::EditorLauncher& launcher, std::u16string_view findText = {});
