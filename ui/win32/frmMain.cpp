#include "ui/win32/frmMain.h"

#include <string>

#include "search/RunControl.h"
#include "ui/shared/Pickers.h"
#include "ui/win32/OpenFileDialog.h"
#include "ui/win32/WideText.h"

using sorvane::InputBox;

namespace {

constexpr wchar_t kWindowClass[] = L"SorvaneFrmMain";
// A sizable border (which snaps back), a minimise button and no maximise button.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

void RegisterWindowClass(WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClass, &windowClass))
    return;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
}

// The client area, kClientTwips, with the window's frame around it.
SIZE OuterSize(const TwipScale& scale) {
  RECT rect{0, 0, scale.Pixels(kClientTwips.cx), scale.Pixels(kClientTwips.cy)};
  AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

frmMain::frmMain(WindowServices services) : services_(std::move(services)) {
  if (!services_.folderBrowser) {
    ownFolderBrowser_ = std::make_unique<SystemFolderBrowser>();
    services_.folderBrowser = ownFolderBrowser_.get();
  }
  if (!services_.fileChooser) {
    ownFileChooser_ = std::make_unique<SystemFileChooser>();
    services_.fileChooser = ownFileChooser_.get();
  }
  if (!services_.editorLauncher) {
    ownEditorLauncher_ = std::make_unique<sorvane::ProcessEditorLauncher>();
    services_.editorLauncher = ownEditorLauncher_.get();
  }
  if (!services_.quit)
    services_.quit = [] { PostQuitMessage(0); };
  flashBrush_ = CreateSolidBrush(kFlashBackground);
  createWindow();
  buildLayout();
  for (InputBox box : sorvane::kInputBoxes)
    historyBoxes_.emplace_back(comboFor(box));
  setTabOrder();
  connectResultActions();
}

frmMain::~frmMain() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  DeleteObject(font_);
  DeleteObject(flashBrush_);
}

// The window is made with the caption "Sorvane" and centred on the work area.
void frmMain::createWindow() {
  RegisterWindowClass(&frmMain::WindowProc);
  CreateWindowExW(0, kWindowClass, L"Sorvane", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  scale_ = TwipScale(WindowDpi(hwnd_));
  fixedSize_ = OuterSize(scale_);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - fixedSize_.cx) / 2,
               work.top + (work.bottom - work.top - fixedSize_.cy) / 2, fixedSize_.cx,
               fixedSize_.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's state is attached with its first message and reached from then on through
// GWLP_USERDATA.
LRESULT CALLBACK frmMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<frmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<frmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->handleMessage(message, wParam, lParam);
}

LRESULT frmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
      return onEditColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSTATIC:
      return onStaticColour(reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORLISTBOX:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IdOf(ControlId::resultLst))
        return onListColour(reinterpret_cast<HDC>(wParam));
      break;
    case DM_GETDEFID:
      return MAKELRESULT(IdOf(ControlId::SorvaneCmd), DC_HASDEFID);
    case WM_SIZE:
      onSize(wParam);
      return 0;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      onActivate(wParam);
      return 0;
    case WM_CLOSE:
      onClose();
      return 0;
    case WM_NOTIFY:
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_DRAWITEM:
      drawResultRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void frmMain::onCommand(int id, int code) {
  for (sorvane::ResultAction action : sorvane::kResultActions) {
    if (id == ResultMenuCommand(action)) {
      runResultAction(action);
      return;
    }
  }
  switch (static_cast<ControlId>(id)) {
    case ControlId::SorvaneCmd:
      if (code == BN_CLICKED)
        SorvaneCmdClick();
      break;
    case ControlId::AllFolderChk:
      if (code == BN_CLICKED)
        sorvane::AllFolderChkClick(state_);
      break;
    case ControlId::resultLst:
      if (code == LBN_DBLCLK)
        resultLstDblClick();
      break;
    case ControlId::BrosweCmd:
      if (code == BN_CLICKED)
        BrosweCmdClick();
      break;
    case ControlId::BrowseEditorCmd:
      if (code == BN_CLICKED)
        BrowseEditorCmdClick();
      break;
    default:
      break;
  }
}

// Window managers and the system may resize a window whatever its frame says; in its normal
// state it snaps back to the fixed size.
void frmMain::onSize(WPARAM kind) {
  if (kind != SIZE_RESTORED)
    return;
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  if (rect.right - rect.left != fixedSize_.cx || rect.bottom - rect.top != fixedSize_.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, fixedSize_.cx, fixedSize_.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The focus comes back to the control that had it when the window was left.
void frmMain::onActivate(WPARAM state) {
  if (LOWORD(state) == WA_INACTIVE) {
    focusOnDeactivate_ = GetFocus();
  } else if (focusOnDeactivate_ && IsChild(hwnd_, focusOnDeactivate_)) {
    SetFocus(focusOnDeactivate_);
  }
}

// Every nested loop is left, and the program ends.
void frmMain::onClose() {
  beginClosing();
  ShowWindow(hwnd_, SW_HIDE);
  services_.quit();
}

void frmMain::Load(const ProgramFacts& facts) {
  LoadProgram(facts, [&] {
    if (facts.setIcon)
      facts.setIcon(hwnd_);
  });
}

void frmMain::setCaption(const std::u16string& caption) {
  SetText(hwnd_, caption);
}

void frmMain::setInputText(InputBox box, const std::u16string& text) {
  SetText(comboFor(box), text);
}

void frmMain::Show() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  SetFocus(control(ControlId::sorvaneCmb));
}

void frmMain::SorvaneCmdClick() {
  searchClicked();
}

// Enter on a row and the menu's 打开 come here too.
void frmMain::resultLstDblClick() {
  openResult(selectedResult(), *services_.editorLauncher);
}

void frmMain::BrosweCmdClick() {
  const auto browse = [this](const std::u16string& initial) {
    return services_.folderBrowser->BrowseForFolder(
        hwnd_, std::u16string(sorvane::kFolderBrowserTitleText), initial);
  };
  const std::u16string chosen =
      sorvane::BrosweCmdClick(WindowText(control(ControlId::folderCmb)), programFolder_, browse);
  if (!closing_)
    SetText(control(ControlId::folderCmb), chosen);
}

// A window closed while the dialog was open has ended the program: nothing is saved.
void frmMain::BrowseEditorCmdClick() {
  const auto choose = [this] {
    return services_.fileChooser->ShowOpenFileDialog(
        hwnd_, EditorFilter(), std::u16string(sorvane::kEditorDialogTitleText));
  };
  sorvane::BrowseEditorCmdClick(
      choose,
      [this](const std::u16string& path) {
        if (!closing_)
          SetText(control(ControlId::editorCmb), path);
      },
      [this] {
        if (!closing_)
          SaveHistory();
      });
}
