#include "ui/win32/LinesWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "search/ResultTip.h"
#include "ui/win32/WideText.h"

namespace {

constexpr wchar_t kWindowClass[] = L"SorvaneLinesWindow";
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameMilliseconds = 15;
constexpr UINT_PTR kListSubclass = 1;
constexpr int kListId = 100;
constexpr int kMargin = 8;
constexpr COLORREF kHighlight = RGB(255, 214, 0);

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly once registered
}

std::u16string NumberPrefix(std::int64_t lineNumber) {
  std::string digits = std::to_string(lineNumber);
  if (digits.size() < 6)
    digits.insert(0, 6 - digits.size(), ' ');
  return std::u16string(digits.begin(), digits.end()) + u": ";
}

std::u16string Decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

LinesWindow* LinesWindow::Open(HWND owner, HFONT font, const sorvane::SearchResult& result,
                               const std::u16string& findText, OpenAtLine openAtLine) {
  auto* window = new LinesWindow(result, findText, std::move(openAtLine));
  RegisterWindowClass(&LinesWindow::WindowProc);
  const std::u16string title = u"匹配行 - " + result.displayPath;
  CreateWindowExW(0, kWindowClass, Wide(title), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                  760, 460, owner, nullptr, GetModuleHandleW(nullptr), window);
  if (!window->hwnd_) {
    delete window;
    return nullptr;
  }
  window->build(font, result);
  window->reading_ =
      std::make_unique<sorvane::MatchingLinesReading>(result.nativePath, result.decoding, findText);
  SetTimer(window->hwnd_, kFrameTimer, kFrameMilliseconds, nullptr);
  window->showCount(nullptr);
  ShowWindow(window->hwnd_, SW_SHOWNORMAL);
  return window;
}

LinesWindow::LinesWindow(const sorvane::SearchResult& result, const std::u16string& findText,
                         OpenAtLine openAtLine)
    : file_(result.nativePath), textLength_(findText.size()), openAtLine_(std::move(openAtLine)) {}

LinesWindow::~LinesWindow() = default;

void LinesWindow::build(HFONT font, const sorvane::SearchResult& result) {
  font_ = font;
  const auto label = [&](const std::u16string& text) {
    HWND control = CreateWindowExW(0, L"STATIC", Wide(text),
                                   WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0,
                                   0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  pathLbl_ = label(result.displayPath);
  std::u16string decoding = u"编码：" + sorvane::DecodingName(result.decoding);
  if (result.doubtful)
    decoding += u"　" + std::u16string(sorvane::kDoubtfulMatchText);
  decodingLbl_ = label(decoding);
  countLbl_ = label(u"");
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                              LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                          0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(kListId),
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowSubclass(list_, &LinesWindow::ListProc, kListSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  HDC dc = GetDC(list_);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
  rowHeight_ = metrics.tmHeight + 2;
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, rowHeight_);
  layout();
  SetFocus(list_);
}

void LinesWindow::layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = std::max<int>(0, client.right - 2 * kMargin);
  const int labelHeight = rowHeight_ + 2;
  int top = kMargin;
  for (HWND label : {pathLbl_, decodingLbl_, countLbl_}) {
    MoveWindow(label, kMargin, top, width, labelHeight, TRUE);
    top += labelHeight;
  }
  MoveWindow(list_, kMargin, top + 4, width, std::max<int>(0, client.bottom - top - 4 - kMargin),
             TRUE);
}

LRESULT CALLBACK LinesWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created =
        static_cast<LinesWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<LinesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete self;  // stops the reading and waits for it
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->handleMessage(message, wParam, lParam);
}

LRESULT LinesWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kFrameTimer)
        showNewLines();
      return 0;
    case WM_SIZE:
      if (list_)
        layout();
      return 0;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(rowHeight_);
      return TRUE;
    case WM_DRAWITEM:
      drawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK)
        openLine(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
      return 0;
    case WM_SETFOCUS:
      SetFocus(list_);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kFrameTimer);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

// Enter on a line opens it; Escape closes the window.
LRESULT CALLBACK LinesWindow::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
  auto* window = reinterpret_cast<LinesWindow*>(self);
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(list, &LinesWindow::ListProc, kListSubclass);
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(list, message, wParam, lParam) | DLGC_WANTALLKEYS;
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    window->openLine(static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
    return 0;
  }
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    PostMessageW(window->hwnd_, WM_CLOSE, 0, 0);
    return 0;
  }
  if (message == WM_CHAR && (wParam == L'\r' || wParam == 0x1B))
    return 0;
  return DefSubclassProc(list, message, wParam, lParam);
}

void LinesWindow::showNewLines() {
  sorvane::MatchingLinesReading::Progress progress = reading_->Take();
  if (!progress.newLines.empty()) {
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    for (sorvane::MatchingLine& line : progress.newLines) {
      lines_.push_back(std::move(line));
      SendMessageW(list_, LB_ADDSTRING, 0, static_cast<LPARAM>(lines_.size() - 1));
    }
    if (SendMessageW(list_, LB_GETCURSEL, 0, 0) == LB_ERR)
      SendMessageW(list_, LB_SETCURSEL, 0, 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
  }
  if (progress.done) {
    KillTimer(hwnd_, kFrameTimer);
    done_ = true;
    showCount(&progress.total);
  } else if (!progress.newLines.empty()) {
    showCount(nullptr);
  }
}

// While the file is read the count grows; at the end it says what the whole file held.
void LinesWindow::showCount(const sorvane::MatchingLinesTotal* total) {
  const auto shown = static_cast<std::int64_t>(lines_.size());
  std::u16string text;
  if (!total) {
    text = u"读取中... " + Decimal(shown) + u" 行含有查找的文字";
  } else if (total->end == sorvane::LinesEnd::Unreadable) {
    text = u"无法读取此文件";
  } else if (shown == 0) {
    text = u"此文件已不再含有查找的文字（查找之后已改动）";
  } else if (total->moreLines > 0) {
    text = Decimal(shown + total->moreLines) + u" 行含有查找的文字，只列出前 " + Decimal(shown) +
           u" 行，另有 " + Decimal(total->moreLines) + u" 行未列出";
  } else {
    text = Decimal(shown) + u" 行含有查找的文字";
  }
  SetText(countLbl_, text);
}

std::u16string LinesWindow::rowText(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= lines_.size())
    return {};
  const sorvane::MatchingLine& line = lines_[static_cast<std::size_t>(row)];
  return NumberPrefix(line.lineNumber) + line.text;
}

void LinesWindow::openLine(int row) {
  if (row >= 0 && static_cast<std::size_t>(row) < lines_.size())
    openAtLine_(file_, lines_[static_cast<std::size_t>(row)].lineNumber);
}

// The number, then the line in pieces: each occurrence of the text on the highlight colour.
void LinesWindow::drawRow(const DRAWITEMSTRUCT& item) const {
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines_.size())
    return;
  const bool selected = item.itemState & ODS_SELECTED;
  const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF foreground = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  HDC dc = item.hDC;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, background);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &item.rcItem, nullptr, 0, nullptr);
  const std::u16string text = rowText(static_cast<int>(item.itemID));
  const std::size_t prefix = text.size() - lines_[item.itemID].text.size();
  int x = item.rcItem.left + 4;
  const int y = item.rcItem.top + 1;
  std::size_t at = 0;
  const auto piece = [&](std::size_t end, bool match) {
    if (end <= at)
      return;
    SetBkColor(dc, match ? kHighlight : background);
    SetTextColor(dc, match ? RGB(0, 0, 0) : foreground);
    const wchar_t* start = Wide(text) + at;
    const int count = static_cast<int>(end - at);
    TextOutW(dc, x, y, start, count);
    SIZE size{};
    GetTextExtentPoint32W(dc, start, count, &size);
    x += size.cx;
    at = end;
  };
  for (std::size_t start : lines_[item.itemID].matchStarts) {
    piece(prefix + start, false);
    piece(std::min(text.size(), prefix + start + textLength_), true);
  }
  piece(text.size(), false);
  if (item.itemState & ODS_FOCUS)
    DrawFocusRect(dc, &item.rcItem);
}
