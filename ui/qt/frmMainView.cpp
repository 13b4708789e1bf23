// The window as the view that a search run reports to.

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "settings/History.h"
#include "ui/qt/ComboHistoryBox.h"
#include "ui/qt/ResultListModel.h"
#include "ui/qt/frmMain.h"

namespace {

const QColor kFlashColour(sorvane::kFlashColour.red, sorvane::kFlashColour.green,
                          sorvane::kFlashColour.blue);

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

void frmMain::AppendResult(const sorvane::SearchResult& result) {
  resultModel_->append(result);
}

int frmMain::ResultListWidth() const {
  return resultLst->width();
}

void frmMain::handleEvents() {
  QCoreApplication::processEvents();
}

void frmMain::showPendingLabels() {
  if (const auto counts = TakeCounts()) {
    ShowNumber(folderNumLbl, counts->folders);
    ShowNumber(fileNumLbl, counts->files);
    ShowNumber(findFileNumLbl, counts->found);
  }
  if (const auto currentFile = TakeCurrentFile()) {
    // The core's shortened path can still be wider than the label; the end, the file name,
    // stays in view.
    curFileLbl->setText(curFileLbl->fontMetrics().elidedText(
        QString::fromStdU16String(*currentFile), Qt::ElideMiddle, curFileLbl->width()));
  }
}

// Results reach the list in batches: one insertion per batch instead of one per result. Every
// new row is measured as drawn: its text's advance, which is cheap, plus the cell's margins,
// taken once a batch from one row's size hint. The list's one column is as wide as the widest
// row so far, and the list scrolls sideways as soon as that row is wider than the view.
void frmMain::showPendingResults() {
  const int first = resultModel_->publish();
  if (first < 0) {
    return;
  }
  const QFontMetrics metrics = resultLst->fontMetrics();
  const auto advance = [&](int row) {
    return metrics.horizontalAdvance(QString::fromStdU16String(resultModel_->displayText(row)));
  };
  const int margins =
      resultLst->sizeHintForIndex(resultModel_->index(first)).width() - advance(first);
  for (int row = first; row < resultModel_->rowCount(); ++row) {
    widestResultWidth_ = std::max(widestResultWidth_, advance(row) + margins);
  }
  const int view = resultViewWidth();
  if (widestResultWidth_ > view &&
      resultLst->horizontalScrollBarPolicy() != Qt::ScrollBarAsNeeded) {
    resultLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  // At least as wide as the view, so that a selected row is highlighted across it.
  const int width = std::max(widestResultWidth_, view);
  if (resultLst->horizontalHeader()->sectionSize(0) != width) {
    resultLst->horizontalHeader()->resizeSection(0, width);
  }
  resultLst->scrollToBottom();
}

// The width the rows are seen in once they are laid out: the list's inside, less the vertical
// scroll bar when the rows are more than its height holds (the bar may not be shown yet).
int frmMain::resultViewWidth() const {
  const QSize inside = resultLst->maximumViewportSize();
  const int rowsHeight =
      resultModel_->rowCount() * resultLst->verticalHeader()->defaultSectionSize();
  const bool tall =
      rowsHeight > inside.height() - resultLst->horizontalScrollBar()->sizeHint().height();
  return inside.width() - (tall ? resultLst->verticalScrollBar()->sizeHint().width() : 0);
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

QComboBox* frmMain::comboFor(sorvane::InputBox box) const {
  switch (box) {
    case sorvane::InputBox::Folder:
      return folderCmb;
    case sorvane::InputBox::Filter:
      return fileCmb;
    case sorvane::InputBox::Pattern:
      return sorvaneCmb;
    case sorvane::InputBox::Editor:
      return editorCmb;
  }
  return sorvaneCmb;
}

std::u16string frmMain::InputText(sorvane::InputBox box) const {
  return comboFor(box)->currentText().toStdU16String();
}

// The wait runs an event loop until a timer ends it, so the window stays responsive without
// keeping a processor busy.
void frmMain::FlashControl(sorvane::InputBox box, std::int16_t seconds) {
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

void frmMain::SetSearchCaption(const std::u16string& caption) {
  SorvaneCmd->setText(QString::fromStdU16String(caption));
}

void frmMain::ShowRunTime(const std::u16string& text) {
  runTimeLbl->setText(QString::fromStdU16String(text));
}

void frmMain::ClearResults() {
  resultModel_->clear();
  widestResultWidth_ = 0;
  // Until a result of the new run is wider than the list, the list has no horizontal scroll bar.
  resultLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

char16_t frmMain::DecimalSeparator() const {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? u'.' : point.at(0).unicode();
}

sorvane::HistoryBoxes frmMain::historyBoxes() {
  auto of = [this](sorvane::InputBox box) -> sorvane::HistoryBox& {
    return historyBoxes_[static_cast<std::size_t>(box)];
  };
  return {of(sorvane::InputBox::Folder), of(sorvane::InputBox::Filter),
          of(sorvane::InputBox::Pattern), of(sorvane::InputBox::Editor)};
}
