// The window as the view that a search run reports to.

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "settings/History.h"
#include "ui/ComboHistoryBox.h"
#include "ui/frmMain.h"

namespace {

// Repainting is what a pump costs, so events are handled at most once a frame.
constexpr qint64 kFrameMilliseconds = 15;

const QColor kFlashColour(255, 128, 0);

void SetBoxBackground(QComboBox* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, colour);
  box->setPalette(palette);
}

void ShowNumber(QLabel* label, std::int32_t value) {
  const QString text = QString::number(value);
  if (label->text() != text) {
    label->setText(text);
  }
}

}  // namespace

void frmMain::ShowFolderCount(std::int32_t count) {
  pending_.folderCount = count;
  pending_.labels = true;
}

void frmMain::ShowFileCount(std::int32_t count) {
  pending_.fileCount = count;
  pending_.labels = true;
}

void frmMain::ShowFoundCount(std::int32_t count) {
  pending_.foundCount = count;
  pending_.labels = true;
}

void frmMain::ShowCurrentFile(const std::u16string& text) {
  pending_.currentFile = text;
  pending_.currentFileChanged = true;
}

void frmMain::AppendResult(const SearchResult& result) {
  results_.push_back(result);
  resultLst->addItem(QString::fromStdU16String(result.displayPath));
  pending_.scrollToLast = true;
}

int frmMain::ResultListWidth() const {
  return resultLst->width();
}

// The list measures its entries itself once it may scroll sideways, so the widest path can be
// scrolled fully into view whatever its characters' real widths.
void frmMain::SetHorizontalExtent(int /*pixels*/) {
  resultLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void frmMain::PumpEvents() {
  if (sinceLastPump_.isValid() && sinceLastPump_.elapsed() < kFrameMilliseconds) {
    return;
  }
  showPendingUpdates();
  QCoreApplication::processEvents();
  sinceLastPump_.start();
}

void frmMain::showPendingUpdates() {
  if (pending_.labels) {
    ShowNumber(folderNumLbl, pending_.folderCount);
    ShowNumber(fileNumLbl, pending_.fileCount);
    ShowNumber(findFileNumLbl, pending_.foundCount);
    pending_.labels = false;
  }
  if (pending_.currentFileChanged) {
    curFileLbl->setText(QString::fromStdU16String(pending_.currentFile));
    pending_.currentFileChanged = false;
  }
  if (pending_.scrollToLast) {
    resultLst->scrollToBottom();
    pending_.scrollToLast = false;
  }
}

void frmMain::ShowCriticalMessage(const std::u16string& text) {
  showPendingUpdates();
  const QString message = QString::fromStdU16String(text);
  if (services_.criticalMessage) {
    services_.criticalMessage(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Sorvane"), message, QMessageBox::Ok, this);
  box.exec();
}

QComboBox* frmMain::comboFor(InputBox box) const {
  switch (box) {
    case InputBox::Folder:
      return folderCmb;
    case InputBox::Filter:
      return fileCmb;
    case InputBox::Pattern:
      return sorvaneCmb;
    case InputBox::Editor:
      return editorCmb;
  }
  return sorvaneCmb;
}

std::u16string frmMain::InputText(InputBox box) const {
  return comboFor(box)->currentText().toStdU16String();
}

// The wait runs an event loop until a timer ends it, so the window stays responsive without
// keeping a processor busy.
void frmMain::FlashControl(InputBox box, std::int16_t seconds) {
  QElapsedTimer clock;
  clock.start();
  QComboBox* combo = comboFor(box);
  combo->setFocus();
  SetBoxBackground(combo, kFlashColour);
  const auto wait = flashSecond_ * seconds - std::chrono::milliseconds(clock.elapsed());
  if (wait.count() > 0 && !closing_) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(wait.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }
  SetBoxBackground(combo, QApplication::palette(combo).color(QPalette::Base));
}

// A run starts or ends here; its first pump handles events at once, whatever the last run did.
void frmMain::SetSearchCaption(const std::u16string& caption) {
  SorvaneCmd->setText(QString::fromStdU16String(caption));
  showPendingUpdates();
  sinceLastPump_.invalidate();
}

void frmMain::ShowRunTime(const std::u16string& text) {
  runTimeLbl->setText(QString::fromStdU16String(text));
  showPendingUpdates();
}

void frmMain::ClearResults() {
  resultLst->clear();
  results_.clear();
  pending_.scrollToLast = false;
}

char16_t frmMain::DecimalSeparator() const {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? u'.' : point.at(0).unicode();
}

void frmMain::SaveHistory() {
  ComboHistoryBox folder(*folderCmb), filter(*fileCmb), pattern(*sorvaneCmb), editor(*editorCmb);
  ::SaveHistory(HistoryBoxes{folder, filter, pattern, editor}, IniPath, HistoryMax);
}
