// The result list's lines window and export, and its rows drawn, doubtful ones dimmer.

#include <windows.h>

#include "platform/PathText.h"
#include "search/ResultExport.h"
#include "ui/shared/ResultOpener.h"
#include "ui/win32/LinesWindow.h"
#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

namespace {

constexpr std::int16_t kEditorFlashSeconds = 3;  // as the double-click's

}  // namespace

LinesWindow* frmMain::linesWindow() const {
  if (!linesWindow_ || !IsWindow(linesWindow_))
    return nullptr;
  return reinterpret_cast<LinesWindow*>(GetWindowLongPtrW(linesWindow_, GWLP_USERDATA));
}

// The run's text, not the box's, as for the tip.
void frmMain::showLinesWindow() {
  const sorvane::SearchResult* selected = selectedResult();
  if (!selected)
    return;
  LinesWindow* window = LinesWindow::Open(
      hwnd_, font_, *selected, state_.FindText,
      [this](const std::filesystem::path& file, std::int64_t line) { openAtLine(file, line); });
  linesWindow_ = window ? window->hwnd() : nullptr;
}

// The editor box's check and the history save of a double-click, at a line of the lines window.
void frmMain::openAtLine(const std::filesystem::path& file, std::int64_t line) {
  sorvane::OpenFileAtLine(
      WindowText(control(ControlId::editorCmb)), &file, [line] { return line; },
      [this] { FlashControl(sorvane::InputBox::Editor, kEditorFlashSeconds); },
      [this] { SaveHistory(); }, *services_.editorLauncher);
}

void frmMain::exportResults() {
  static constexpr char16_t kFilter[] =
      u"制表符分隔的文本 (*.txt;*.tsv)\0*.txt;*.tsv\0所有文件 (*.*)\0*.*\0";
  const std::u16string path = services_.fileChooser->ShowSaveFileDialog(
      hwnd_, std::u16string(kFilter, std::size(kFilter)), u"导出结果", u"sorvane-results.txt");
  if (path.empty())
    return;
  const std::string bytes = sorvane::ResultExportText(rows_, state_.FindText);
  if (!sorvane::SaveResultExport(platform::NativePath(path), bytes))
    ShowCriticalMessage(u"无法保存文件：" + path);
}

// An owner-drawn row is as high as the font's line, as the list's own rows were.
void frmMain::setResultRowHeight() {
  HWND list = control(ControlId::resultLst);
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, metrics.tmHeight);
}

// The list's colours of WM_CTLCOLORLISTBOX; a doubtful match in the grey of disabled text.
void frmMain::drawResultRow(const DRAWITEMSTRUCT& item) const {
  if (item.CtlID != static_cast<UINT>(IdOf(ControlId::resultLst)) ||
      item.itemID == static_cast<UINT>(-1))
    return;
  const bool selected = item.itemState & ODS_SELECTED;
  const bool doubtful = item.itemID < rows_.size() && rows_[item.itemID].doubtful;
  HDC dc = item.hDC;
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_INFOBK));
  SetTextColor(dc, GetSysColor(selected   ? COLOR_HIGHLIGHTTEXT
                               : doubtful ? COLOR_GRAYTEXT
                                          : COLOR_INFOTEXT));
  const auto length = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  ExtTextOutW(dc, item.rcItem.left + 2, item.rcItem.top, ETO_OPAQUE, &item.rcItem, text.c_str(),
              static_cast<UINT>(text.size()), nullptr);
  if (item.itemState & ODS_FOCUS)
    DrawFocusRect(dc, &item.rcItem);
}

// Whether a row is drawn dimmer, for the tests.
bool frmMain::resultRowIsDimmer(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < rows_.size() &&
         rows_[static_cast<std::size_t>(row)].doubtful;
}
