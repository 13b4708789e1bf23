#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/ResultActions.h"
#include "search/SearchResult.h"
#include "ui/shared/EditorLauncher.h"
#include "ui/shared/FileManager.h"
#include "ui/shared/WindowBase.h"
#include "ui/win32/ComboHistoryBox.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Twips.h"

// The command id of a result-menu item.
inline int ResultMenuCommand(sorvane::ResultAction action) {
  return kResultMenuFirstCommand + static_cast<int>(action);
}

// The flash's background as the window gives it to an edit field.
inline constexpr COLORREF kFlashBackground =
    RGB(sorvane::kFlashColour.red, sorvane::kFlashColour.green, sorvane::kFlashColour.blue);

// What the load handler learns about the running program.
struct ProgramFacts : sorvane::ProgramPlace {
  // Gives the window its small icon; empty where the caller has none to give.
  std::function<void(HWND)> setIcon;
};

// The services behind the modal dialogs, the message box, the editor launch, the end of the
// program and the file manager. A null or empty member means the real one; tests pass doubles so
// that nothing ever blocks on a modal dialog.
struct WindowServices {
  FolderBrowser* folderBrowser = nullptr;
  FileChooser* fileChooser = nullptr;
  sorvane::EditorLauncher* editorLauncher = nullptr;
  std::function<void(const std::u16string&)> criticalMessage;
  std::function<void()> quit;
  FileManager* fileManager = nullptr;
};

class LinesWindow;

// The program's one window on the Windows API: its layout, its controls and dialogs, and the
// handlers wired to them; the rules they follow are the window base's. Results are added in
// batches. The window procedure only dispatches; the state lives here, reached through
// GWLP_USERDATA.
class frmMain final : public sorvane::WindowBase {
 public:
  explicit frmMain(WindowServices services = {});
  ~frmMain() override;
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // The load handler (WindowBase::LoadProgram), with the window's icon.
  void Load(const ProgramFacts& facts = {});
  // Shows the window with the focus in the search-text box.
  void Show();

  HWND hwnd() const { return hwnd_; }
  // A control by its name. The handles are kept: a search asks for some of them at every match,
  // and GetDlgItem lists the window's children each time.
  HWND control(ControlId id) const {
    return controls_[static_cast<std::size_t>(IdOf(id) - IdOf(ControlId::Frame1))];
  }
  // The window's outer size in pixels, to which a resize snaps back.
  SIZE fixedSize() const { return fixedSize_; }
  const TwipScale& scale() const { return scale_; }
  // The colour the window gives a combo box's edit field now (orange while it flashes).
  COLORREF editBackground(ControlId box) const;

  // The result list's context menu as it opens at a WM_CONTEXTMENU position (screen
  // coordinates, or -1, -1 from the keyboard): the row under the pointer is selected first.
  // Its items carry ResultMenuCommand ids; the caller destroys it.
  HMENU prepareResultMenu(LPARAM position);
  // The tip of a row of the result list, read from its file now.
  std::u16string resultTipText(int row) const;
  // The lines window opened last, while it is open.
  LinesWindow* linesWindow() const;
  // Whether a row of the result list is drawn dimmer: a doubtful match.
  bool resultRowIsDimmer(int row) const;

  // How long one second of the attention flash lasts, in milliseconds; tests shorten it.
  void setFlashSecondLength(DWORD milliseconds) { flashSecond_ = milliseconds; }

  // SearchView
  void AppendResult(const sorvane::SearchResult& result) override;
  void ShowCriticalMessage(const std::u16string& text) override;

  // RunView
  std::u16string InputText(sorvane::InputBox box) const override;
  void FlashControl(sorvane::InputBox box, std::int16_t seconds) override;

  // ProgressDisplay
  void SetSearchCaption(const std::u16string& caption) override;
  void ShowRunTime(const std::u16string& text) override;
  void ClearResults() override;
  int ResultListWidth() const override;
  void SetHorizontalExtent(int pixels) override;
  char16_t DecimalSeparator() const override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void createWindow();

  // Layout, one function per frame of the window.
  void buildLayout();
  void buildFolderFrame();
  void buildFilterFrame();
  void buildSearchButton();
  void buildTextFrame();
  void buildEditorFrame();
  void buildResultFrame();
  void buildStatisticsFrame();
  HWND addControl(const wchar_t* windowClass, const std::u16string& text, DWORD style, ControlId id,
                  const TwipRect& rect);
  HWND addFrame(ControlId id, const std::u16string& caption, const TwipRect& rect);
  HWND addInputBox(ControlId id, const TwipRect& rect);
  HWND addButton(ControlId id, const std::u16string& caption, const TwipRect& rect, DWORD kind);
  HWND addLabel(ControlId id, const std::u16string& text, const TwipRect& rect, bool sizesToText);
  // Puts a control where its twips fall at the current scale.
  void placeControl(std::size_t index);
  // The window moved to a monitor of another DPI: every control, the font and the fixed size
  // are scaled again, the window's top left corner put where the system suggests.
  void onDpiChanged(int dpi, const RECT& suggested);
  void setTabOrder();

  // Message handlers
  void onCommand(int id, int code);
  LRESULT onEditColour(HDC dc, HWND edit);
  LRESULT onListColour(HDC dc);
  LRESULT onStaticColour(HDC dc);
  void onSize(WPARAM kind);
  void onActivate(WPARAM state);
  void onClose();
  LRESULT onNotify(const NMHDR& header);
  void onDropFiles(HDROP drop);

  // The result list beyond the double-click: Enter, Ctrl+C, the context menu and the tips.
  static LRESULT CALLBACK ResultListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
  bool onResultListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void connectResultActions();
  void showResultMenu(LPARAM position);
  void runResultAction(sorvane::ResultAction action);
  void relayToResultTip(UINT message, WPARAM wParam, LPARAM lParam);
  int resultRowAt(POINT client) const;
  const sorvane::SearchResult* selectedResult() const;
  void copyText(const std::u16string& text);
  // The lines window, the export and the rows drawn dimmer for doubtful matches
  // (frmMainLines.cpp).
  void showLinesWindow();
  void openAtLine(const std::filesystem::path& file, std::int64_t line);
  void exportResults();
  void setResultRowHeight();
  void drawResultRow(const DRAWITEMSTRUCT& item) const;

  // Control handlers
  void SorvaneCmdClick();
  void resultLstDblClick();
  void BrosweCmdClick();
  void BrowseEditorCmdClick();

  // WindowBase
  void setCaption(const std::u16string& caption) override;
  void setInputText(sorvane::InputBox box, const std::u16string& text) override;
  sorvane::HistoryBoxes historyBoxes() override;
  void showPendingLabels() override;
  void showPendingResults() override;
  // The window's messages, with Tab, Enter and the default button handled as in a dialog.
  void handleEvents() override;

  HWND comboFor(sorvane::InputBox box) const;
  void repaintEdit(HWND combo);

  // The input boxes as the history rules see them, in the order of kInputBoxes.
  std::vector<ComboHistoryBox> historyBoxes_;

  // Updates held back until the next pump that handles events.
  std::vector<sorvane::SearchResult> pendingResults_;  // held back until the next batch
  int horizontalExtent_ = 0;  // the core's extent, set on the list with the next batch
  // Every row of the result list, in its order: what a row opens and what its tip shows.
  std::vector<sorvane::SearchResult> rows_;
  HWND linesWindow_ = nullptr;  // the lines window opened last, once it is made
  HWND resultTip_ = nullptr;
  int tipRow_ = -1;  // the row under the pointer
  std::u16string tipText_;

  DWORD flashSecond_ = 1000;
  std::array<int, 4> flashing_{};  // per input box: flashes in progress
  HWND focusOnDeactivate_ = nullptr;

  // Services: the injected ones, or the real ones owned here.
  std::unique_ptr<FolderBrowser> ownFolderBrowser_;
  std::unique_ptr<FileChooser> ownFileChooser_;
  std::unique_ptr<sorvane::EditorLauncher> ownEditorLauncher_;
  std::unique_ptr<FileManager> ownFileManager_;
  WindowServices services_;

  HWND hwnd_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  // Each control's place in twips; a label is at least a line tall, and takes the width of its
  // text or keeps its own.
  struct Placement {
    TwipRect rect;
    bool isLabel = false;
    bool sizesToText = false;
  };
  std::array<Placement, kControlCount> placements_{};
  int resultListWidth_ = 0;  // the list's fixed outer width in pixels
  TwipScale scale_{96};
  SIZE fixedSize_{};
  HFONT font_ = nullptr;
  HBRUSH flashBrush_ = nullptr;
};
