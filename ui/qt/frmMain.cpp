#include "ui/qt/frmMain.h"

#include <optional>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>

#include "search/RunControl.h"
#include "ui/qt/BrowseDirectorysOnly.h"
#include "ui/qt/ComboHistoryBox.h"
#include "ui/qt/OpenFileDialog.h"
#include "ui/qt/QtFileManager.h"
#include "ui/qt/ResultListModel.h"

namespace {

// The client area, 9360 x 6765 twips.
constexpr QSize kClientSize(624, 451);

}  // namespace

frmMain::frmMain(WindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  if (!services_.folderDialog) {
    ownFolderDialog_ = std::make_unique<QtFolderDialog>();
    services_.folderDialog = ownFolderDialog_.get();
  }
  if (!services_.fileDialog) {
    ownFileDialog_ = std::make_unique<QtFileDialog>();
    services_.fileDialog = ownFileDialog_.get();
  }
  if (!services_.editorLauncher) {
    ownEditorLauncher_ = std::make_unique<sorvane::ProcessEditorLauncher>();
    services_.editorLauncher = ownEditorLauncher_.get();
  }
  if (!services_.fileManager) {
    ownFileManager_ = std::make_unique<QtFileManager>();
    services_.fileManager = ownFileManager_.get();
  }
  if (!services_.quit) {
    services_.quit = [] { QCoreApplication::exit(0); };
  }

  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Sorvane"));
  // A minimise button and no maximise button; the fixed size keeps borders from resizing it.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  buildLayout();
  for (sorvane::InputBox box : sorvane::kInputBoxes) {
    historyBoxes_.emplace_back(*comboFor(box));
  }
  connectHandlers();
  sorvaneCmb->setFocus();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

frmMain::~frmMain() = default;

sorvane::SearchResult frmMain::resultAt(int row) const {
  return resultModel_->at(row);
}

void frmMain::Load(const ProgramFacts& facts) {
  LoadProgram(facts, [&] {
    if (facts.setIcon) {
      facts.setIcon(*this);
    }
  });
}

void frmMain::setCaption(const std::u16string& caption) {
  setWindowTitle(QString::fromStdU16String(caption));
}

void frmMain::setInputText(sorvane::InputBox box, const std::u16string& text) {
  comboFor(box)->setEditText(QString::fromStdU16String(text));
}

void frmMain::connectHandlers() {
  connect(SorvaneCmd, &QPushButton::clicked, this, &frmMain::SorvaneCmdClick);
  connect(AllFolderChk, &QCheckBox::clicked, this, [this] { AllFolderChkClick(state_); });
  connect(resultLst, &QTableView::doubleClicked, this, &frmMain::resultLstDblClick);
  connect(BrosweCmd, &QPushButton::clicked, this, &frmMain::BrosweCmdClick);
  connect(BrowseEditorCmd, &QPushButton::clicked, this, &frmMain::BrowseEditorCmdClick);
  connectResultActions();
}

void frmMain::SorvaneCmdClick() {
  searchClicked();
}

// Enter on a result and the context menu's 打开 come here too.
void frmMain::resultLstDblClick() {
  const std::optional<sorvane::SearchResult> first = selectedResult();
  openResult(first ? &*first : nullptr, *services_.editorLauncher);
}

void frmMain::BrosweCmdClick() {
  const QString chosen =
      ::BrosweCmdClick(this, folderCmb->currentText(), QString::fromStdU16String(programFolder_),
                       *services_.folderDialog);
  if (!closing_) {
    folderCmb->setEditText(chosen);
  }
}

void frmMain::BrowseEditorCmdClick() {
  // A window closed while the dialog was open has ended the program: nothing is saved.
  ::BrowseEditorCmdClick(
      this,
      [this](const QString& path) {
        if (!closing_) {
          editorCmb->setEditText(path);
        }
      },
      [this] {
        if (!closing_) {
          SaveHistory();
        }
      },
      *services_.fileDialog);
}

// Every event loop is left, and the program ends.
void frmMain::closeEvent(QCloseEvent* event) {
  beginClosing();
  event->accept();
  services_.quit();
}

// Window managers may resize a window whatever its size limits say; a border drag snaps back.
void frmMain::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
  if (normal && size() != kClientSize) {
    resize(kClientSize);
  }
}

// The window has no cancel button, so Escape does not close it as it would close a dialog.
void frmMain::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}
