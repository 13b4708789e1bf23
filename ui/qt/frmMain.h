#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "search/ResultActions.h"
#include "search/SearchResult.h"
#include "settings/HistoryBox.h"
#include "ui/qt/ComboHistoryBox.h"
#include "ui/qt/Dialogs.h"
#include "ui/shared/EditorLauncher.h"
#include "ui/shared/FileManager.h"
#include "ui/shared/WindowBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMimeData;
class QTableView;
class ResultListModel;
class QPushButton;

// What the load handler learns about the running program.
struct ProgramFacts : sorvane::ProgramPlace {
  // Gives the window its small icon; empty where the caller has none to give.
  std::function<void(QWidget&)> setIcon;
};

// The services behind the modal dialogs, the message box, the editor launch, the file
// manager and the end of the program. A null or empty member means the real one; tests pass doubles
// so that nothing ever blocks on a modal dialog.
struct WindowServices {
  FolderDialog* folderDialog = nullptr;
  FileDialog* fileDialog = nullptr;
  sorvane::EditorLauncher* editorLauncher = nullptr;
  FileManager* fileManager = nullptr;
  std::function<void(const QString&)> criticalMessage;
  std::function<void()> quit;
};

// The program's one window in Qt: its layout, its controls and dialogs, and the handlers
// wired to them; the rules they follow are the window base's.
class frmMain : public QDialog, public sorvane::WindowBase {
  Q_OBJECT

 public:
  explicit frmMain(WindowServices services = {}, QWidget* parent = nullptr);
  ~frmMain() override;

  // The load handler (WindowBase::LoadProgram), with the window's icon.
  void Load(const ProgramFacts& facts = {});

  // The result shown in a row of the result list, with the native path that opens it.
  sorvane::SearchResult resultAt(int row) const;

  // How long one second of the attention flash lasts; tests shorten it.
  void setFlashSecondLength(std::chrono::milliseconds length) { flashSecond_ = length; }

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
  char16_t DecimalSeparator() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Layout, one function per frame of the window.
  void buildLayout();
  void buildFolderFrame();
  void buildFilterFrame();
  void buildSearchButton();
  void buildTextFrame();
  void buildEditorFrame();
  void buildResultFrame();
  void buildStatisticsFrame();
  QLabel* addLabel(QWidget* frame, const char* name, const QString& text, int left, int top,
                   int width, bool sizesToText);
  void setTabOrder();
  void connectHandlers();

  // Handlers
  void SorvaneCmdClick();
  void resultLstDblClick();
  void BrosweCmdClick();
  void BrowseEditorCmdClick();

  // The result list's keys, context menu and tips, and folders dropped on the window.
  void connectResultActions();
  std::optional<sorvane::SearchResult> selectedResult() const;
  bool resultListKeyPress(QKeyEvent* event);
  void showResultMenu(const QModelIndex& index, const QPoint& globalPos);
  void runResultAction(sorvane::ResultAction action);
  QString resultTip(const sorvane::SearchResult& result) const;
  bool filterResultListEvent(QObject* watched, QEvent* event);
  bool filterDropOnInputBox(QEvent* event);
  bool takeDrop(const QMimeData* data);

  // WindowBase
  void setCaption(const std::u16string& caption) override;
  void setInputText(sorvane::InputBox box, const std::u16string& text) override;
  sorvane::HistoryBoxes historyBoxes() override;
  void showPendingLabels() override;
  void showPendingResults() override;
  void handleEvents() override;

  QComboBox* comboFor(sorvane::InputBox box) const;
  int resultViewWidth() const;

  ResultListModel* resultModel_ = nullptr;
  int widestResultWidth_ = 0;  // the natural width of the widest result shown, in pixels

  std::chrono::milliseconds flashSecond_{1000};

  // The input boxes as the history rules see them, in the order of kInputBoxes.
  std::vector<ComboHistoryBox> historyBoxes_;

  // Services: the injected ones, or the real ones owned here.
  std::unique_ptr<FolderDialog> ownFolderDialog_;
  std::unique_ptr<FileDialog> ownFileDialog_;
  std::unique_ptr<sorvane::EditorLauncher> ownEditorLauncher_;
  std::unique_ptr<FileManager> ownFileManager_;
  WindowServices services_;

  // Controls
  QGroupBox* Frame1 = nullptr;
  QComboBox* folderCmb = nullptr;
  QWidget* Picture1 = nullptr;
  QPushButton* BrosweCmd = nullptr;
  QCheckBox* AllFolderChk = nullptr;
  QGroupBox* Frame2 = nullptr;
  QComboBox* fileCmb = nullptr;
  QPushButton* SorvaneCmd = nullptr;
  QGroupBox* Frame3 = nullptr;
  QComboBox* sorvaneCmb = nullptr;
  QGroupBox* Frame6 = nullptr;
  QComboBox* editorCmb = nullptr;
  QWidget* Picture2 = nullptr;
  QPushButton* BrowseEditorCmd = nullptr;
  QGroupBox* Frame4 = nullptr;
  QTableView* resultLst = nullptr;
  QGroupBox* Frame5 = nullptr;
  QLabel* folderNumLbl = nullptr;
  QLabel* fileNumLbl = nullptr;
  QLabel* findFileNumLbl = nullptr;
  QLabel* runTimeLbl = nullptr;
  QLabel* curFileLbl = nullptr;
};
