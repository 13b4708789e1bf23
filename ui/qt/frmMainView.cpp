// The window as the view that a search run reports to.

#include <algorithm>
#include <limits>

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

#include "search/CurrentFileText.h"
#include "settings/History.h"
#include "ui/qt/ComboHistoryBox.h"
#include "ui/qt/ResultListModel.h"
#include "ui/qt/ResultWidths.h"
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
  resultWidths_->add(result.displayPath);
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
    const QFontMetrics metrics = curFileLbl->fontMetrics();
    const int width = curFileLbl->contentsRect().width();
    curFileLbl->setText(QString::fromStdU16String(
        sorvane::FitCurrentFileText(*currentFile, [&](std::u16string_view text) {
          return metrics.horizontalAdvance(
                     QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))) <= width;
        })));
  }
}

// Results reach the list in batches: one insertion per batch instead of one per result. The
// list's one column is as wide as the widest row so far, and the list scrolls sideways as soon
// as that row is wider than the view. Laying out every row to measure it would cost more than
// finding it, so rows are estimated as they arrive, and only those that could be wider than the
// view are measured as drawn, until one is.
void frmMain::showPendingResults() {
  const int first = resultModel_->publish();
  if (first < 0) {
    return;
  }
  // The cell's margins, taken once a batch from one row's size hint.
  const int margins = resultLst->sizeHintForIndex(resultModel_->index(first)).width() -
                      resultWidths_->exact(resultModel_->displayText(first));
  bool sideways = resultLst->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
  const int measuredAbove =
      sideways ? std::numeric_limits<int>::max() : narrowestResultViewWidth() - margins;
  resultWidths_->settle(measuredAbove, [this, first](std::size_t row) {
    return resultModel_->displayText(first + static_cast<int>(row));
  });
  const int view = resultViewWidth();
  if (!sideways && resultWidths_->widestMeasured() + margins > view) {
    resultLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sideways = true;
  }
  // At least as wide as the view, so that a selected row is highlighted across it.
  const int width = sideways ? std::max(resultWidths_->widest() + margins, view) : view;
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
  return tall ? narrowestResultViewWidth() : inside.width();
}

// The view's width once the rows need a vertical scroll bar, which more rows may yet bring.
int frmMain::narrowestResultViewWidth() const {
  return resultLst->maximumViewportSize().width() -
         resultLst->verticalScrollBar()->sizeHint().width();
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
  resultWidths_->clear();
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
