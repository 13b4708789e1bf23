// The window's controls, one function per frame. The layout is given in twips relative to each
// control's container; every control is a child of the window itself, so the
// frames are group boxes drawn behind their contents and the borderless picture boxes that
// hold the "..." buttons are only their origins.

#include <algorithm>
#include <array>

#include "ui/win32/UiFont.h"
#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

namespace {

constexpr TwipRect kFrame1{120, 120, 7575, 735};
constexpr TwipRect kPicture1 = TwipRect{5760, 240, 735, 375}.In(kFrame1);
constexpr TwipRect kFrame2{120, 960, 7575, 735};
constexpr TwipRect kFrame3{120, 1800, 9135, 735};
constexpr TwipRect kFrame6{120, 2640, 9135, 735};
constexpr TwipRect kPicture2 = TwipRect{8280, 240, 735, 300}.In(kFrame6);
constexpr TwipRect kFrame4{120, 3480, 9135, 2295};
constexpr TwipRect kFrame5{120, 5880, 9135, 735};

// The layout's line of text; a label is at least this tall.
constexpr int kLabelTwips = 180;
// How far a combo box's list drops below its edit field.
constexpr int kDropDownTwips = 2700;

constexpr DWORD kTabStop = WS_TABSTOP | WS_GROUP;

SIZE TextSize(HWND control, HFONT font, const std::u16string& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  size.cy = std::max(size.cy, metrics.tmHeight);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

}  // namespace

void frmMain::buildLayout() {
  font_ = CreateUiFont(scale_.Dpi());
  buildFolderFrame();
  buildFilterFrame();
  buildSearchButton();
  buildTextFrame();
  buildEditorFrame();
  buildResultFrame();
  buildStatisticsFrame();
}

void frmMain::buildFolderFrame() {
  addFrame(ControlId::Frame1, u"目录", kFrame1);
  addInputBox(ControlId::folderCmb, TwipRect{120, 240, 5535, 300}.In(kFrame1));
  addButton(ControlId::BrosweCmd, u"...", TwipRect{0, 0, 735, 300}.In(kPicture1), BS_PUSHBUTTON);
  addButton(ControlId::AllFolderChk, u"子目录", TwipRect{6600, 240, 855, 300}.In(kFrame1),
            BS_AUTOCHECKBOX);
}

void frmMain::buildFilterFrame() {
  addFrame(ControlId::Frame2, u"文件", kFrame2);
  addInputBox(ControlId::fileCmb, TwipRect{120, 240, 7335, 300}.In(kFrame2));
}

void frmMain::buildSearchButton() {
  addButton(ControlId::SorvaneCmd, u"查找", TwipRect{7800, 240, 1455, 1455}, BS_DEFPUSHBUTTON);
}

void frmMain::buildTextFrame() {
  addFrame(ControlId::Frame3, u"字符", kFrame3);
  addInputBox(ControlId::sorvaneCmb, TwipRect{120, 240, 8895, 300}.In(kFrame3));
}

void frmMain::buildEditorFrame() {
  addFrame(ControlId::Frame6, u"编辑", kFrame6);
  addInputBox(ControlId::editorCmb, TwipRect{120, 240, 8055, 300}.In(kFrame6));
  addButton(ControlId::BrowseEditorCmd, u"...", TwipRect{0, 0, 735, 300}.In(kPicture2),
            BS_PUSHBUTTON);
}

void frmMain::buildResultFrame() {
  addFrame(ControlId::Frame4, u"结果", kFrame4);
  HWND list = addControl(L"LISTBOX", u"",
                         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                             WS_VSCROLL | WS_HSCROLL | kTabStop,
                         ControlId::resultLst, TwipRect{120, 240, 8895, 2040}.In(kFrame4));
  setResultRowHeight();
  SetWindowLongPtrW(list, GWL_EXSTYLE, GetWindowLongPtrW(list, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  SetWindowPos(list, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  RECT rect{};
  GetWindowRect(list, &rect);
  resultListWidth_ = rect.right - rect.left;
}

void frmMain::buildStatisticsFrame() {
  addFrame(ControlId::Frame5, u"统计", kFrame5);
  addLabel(ControlId::Label1, u"目录：", TwipRect{120, 240, 540, 0}.In(kFrame5), true);
  addLabel(ControlId::folderNumLbl, u"0", TwipRect{720, 240, 900, 0}.In(kFrame5), false);
  addLabel(ControlId::Label2, u"文件：", TwipRect{2400, 240, 540, 0}.In(kFrame5), true);
  addLabel(ControlId::fileNumLbl, u"0", TwipRect{3000, 240, 900, 0}.In(kFrame5), false);
  addLabel(ControlId::Label3, u"找到：", TwipRect{4920, 240, 540, 0}.In(kFrame5), true);
  addLabel(ControlId::findFileNumLbl, u"0", TwipRect{5520, 240, 900, 0}.In(kFrame5), false);
  addLabel(ControlId::Label4, u"用时：", TwipRect{7440, 240, 540, 0}.In(kFrame5), true);
  addLabel(ControlId::runTimeLbl, u"0", TwipRect{8040, 240, 900, 0}.In(kFrame5), false);
  addLabel(ControlId::Label5, u"当前：", TwipRect{120, 480, 540, 0}.In(kFrame5), true);
  // A path wider than the label is cut to fit where the label is shown (showPendingLabels), so
  // the label has no ellipsis of its own.
  addLabel(ControlId::curFileLbl, u"就绪", TwipRect{720, 480, 8340, 0}.In(kFrame5), false);
}

HWND frmMain::addControl(const wchar_t* windowClass, const std::u16string& text, DWORD style,
                         ControlId id, const TwipRect& rect) {
  HWND control = CreateWindowExW(
      0, windowClass, Wide(text), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
      scale_.Pixels(rect.left), scale_.Pixels(rect.top), scale_.Pixels(rect.width),
      scale_.Pixels(rect.height), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(id))),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  const auto index = static_cast<std::size_t>(IdOf(id) - IdOf(ControlId::Frame1));
  controls_[index] = control;
  placements_[index] = {rect};
  return control;
}

void frmMain::placeControl(std::size_t index) {
  const Placement& place = placements_[index];
  HWND control = controls_[index];
  int width = scale_.Pixels(place.rect.width);
  int height = scale_.Pixels(place.rect.height);
  if (place.isLabel) {
    const SIZE needed = TextSize(control, font_, WindowText(control));
    if (place.sizesToText)
      width = needed.cx;
    height = std::max(height, static_cast<int>(needed.cy));
  }
  SetWindowPos(control, nullptr, scale_.Pixels(place.rect.left), scale_.Pixels(place.rect.top),
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmMain::onDpiChanged(int dpi, const RECT& suggested) {
  scale_ = TwipScale(dpi);
  HFONT oldFont = font_;
  font_ = CreateUiFont(dpi);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == nullptr)
      continue;
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    placeControl(i);
  }
  DeleteObject(oldFont);
  RECT list{};
  GetWindowRect(control(ControlId::resultLst), &list);
  resultListWidth_ = list.right - list.left;
  // The frame is what the system draws at the new DPI around the design's client area.
  RECT outer{}, client{};
  GetWindowRect(hwnd_, &outer);
  GetClientRect(hwnd_, &client);
  fixedSize_ = {scale_.Pixels(kClientTwips.cx) + (outer.right - outer.left) - client.right,
                scale_.Pixels(kClientTwips.cy) + (outer.bottom - outer.top) - client.bottom};
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, fixedSize_.cx, fixedSize_.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

HWND frmMain::addFrame(ControlId id, const std::u16string& caption, const TwipRect& rect) {
  return addControl(L"BUTTON", caption, BS_GROUPBOX, id, rect);
}

// Editable, with a drop-down list, unsorted; the edit field takes the height its font needs.
HWND frmMain::addInputBox(ControlId id, const TwipRect& rect) {
  TwipRect withList = rect;
  withList.height += kDropDownTwips;
  return addControl(L"COMBOBOX", u"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | kTabStop, id,
                    withList);
}

HWND frmMain::addButton(ControlId id, const std::u16string& caption, const TwipRect& rect,
                        DWORD kind) {
  return addControl(L"BUTTON", caption, kind | kTabStop, id, rect);
}

// A label that sizes to its text keeps its place and takes the size its text needs; the
// others keep their width. Both are at least a line of the layout's height and as tall as a
// line of the font, so no text is clipped and the labels of a row share one baseline.
HWND frmMain::addLabel(ControlId id, const std::u16string& text, const TwipRect& rect,
                       bool sizesToText) {
  TwipRect line = rect;
  line.height = kLabelTwips;
  HWND label = addControl(L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id, line);
  const auto index = static_cast<std::size_t>(IdOf(id) - IdOf(ControlId::Frame1));
  placements_[index].isLabel = true;
  placements_[index].sizesToText = sizesToText;
  placeControl(index);
  return label;
}

// The tab order is the order of the children; the frames go behind everything else.
void frmMain::setTabOrder() {
  constexpr std::array kOrder = {
      ControlId::sorvaneCmb, ControlId::fileCmb,      ControlId::folderCmb,
      ControlId::BrosweCmd,  ControlId::AllFolderChk, ControlId::SorvaneCmd,
      ControlId::resultLst,  ControlId::editorCmb,    ControlId::BrowseEditorCmd};
  constexpr UINT kOnlyOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND previous = HWND_TOP;
  for (ControlId id : kOrder) {
    SetWindowPos(control(id), previous, 0, 0, 0, 0, kOnlyOrder);
    previous = control(id);
  }
  for (ControlId frame : {ControlId::Frame1, ControlId::Frame2, ControlId::Frame3,
                          ControlId::Frame6, ControlId::Frame4, ControlId::Frame5}) {
    SetWindowPos(control(frame), HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
  }
}
