// The result list beyond the double-click: Enter, Ctrl+C, the context menu and the row tips.

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "search/ResultTip.h"
#include "ui/qt/ResultListModel.h"
#include "ui/qt/frmMain.h"

namespace {

// Rich text, so that a "<" in a file's line is shown as it is and the lines never wrap.
QString TipMarkup(const std::u16string& tip) {
  return QStringLiteral("<p style='white-space:pre'>") +
         QString::fromStdU16String(tip).toHtmlEscaped() + QStringLiteral("</p>");
}

void CopyText(const std::u16string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
}

}  // namespace

void frmMain::connectResultActions() {
  setAcceptDrops(true);
  for (sorvane::InputBox box : sorvane::kInputBoxes) {
    comboFor(box)->lineEdit()->installEventFilter(this);
  }
  resultLst->installEventFilter(this);
  resultLst->viewport()->installEventFilter(this);
  resultModel_->setToolTipSource(
      [this](const sorvane::SearchResult& result) { return resultTip(result); });
}

std::optional<sorvane::SearchResult> frmMain::selectedResult() const {
  int firstRow = -1;
  for (const QModelIndex& index : resultLst->selectionModel()->selectedIndexes()) {
    if (firstRow < 0 || index.row() < firstRow) {
      firstRow = index.row();
    }
  }
  if (firstRow < 0) {
    return std::nullopt;
  }
  return resultModel_->at(firstRow);
}

// The run's text, not the box's: the box may have changed since the results were found.
QString frmMain::resultTip(const sorvane::SearchResult& result) const {
  return TipMarkup(sorvane::ResultTip(result, state_.FindText));
}

bool frmMain::filterResultListEvent(QObject* watched, QEvent* event) {
  if (watched == resultLst && event->type() == QEvent::KeyPress) {
    return resultListKeyPress(static_cast<QKeyEvent*>(event));
  }
  if (watched == resultLst && event->type() == QEvent::FocusIn) {
    selectOnKeyboardFocus(static_cast<QFocusEvent*>(event)->reason());
    return false;
  }
  if (event->type() != QEvent::ContextMenu) {
    return false;
  }
  const auto* request = static_cast<QContextMenuEvent*>(event);
  if (watched == resultLst->viewport()) {
    showResultMenu(resultLst->indexAt(request->pos()), request->globalPos());
    return true;
  }
  if (watched == resultLst && request->reason() == QContextMenuEvent::Keyboard) {
    showResultMenuAtCurrentRow();
    return true;
  }
  return false;
}

void frmMain::showResultMenuAtCurrentRow() {
  const QModelIndex current = resultLst->currentIndex();
  const QPoint at = current.isValid() ? resultLst->visualRect(current).center()
                                      : resultLst->viewport()->rect().center();
  showResultMenu(current, resultLst->viewport()->mapToGlobal(at));
}

// Tabbing into the list would otherwise leave only a focus frame on the current row, which
// Enter and Ctrl+C do not act on. A click selects the row it lands on itself.
void frmMain::selectOnKeyboardFocus(Qt::FocusReason reason) {
  const bool fromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason;
  if (!fromKeyboard || resultModel_->rowCount() == 0 ||
      resultLst->selectionModel()->hasSelection()) {
    return;
  }
  QModelIndex row = resultLst->currentIndex();
  if (!row.isValid()) {
    row = resultModel_->index(0);
  }
  resultLst->setCurrentIndex(row);
  resultLst->selectionModel()->select(
      row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The list itself would pass Enter on to the window, whose default button is 查找.
bool frmMain::resultListKeyPress(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    resultLstDblClick();
    return true;
  }
  // Shift+F10 is the menu key's other form; Qt turns only the menu key into a menu request.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    showResultMenuAtCurrentRow();
    return true;
  }
  if (event->key() == Qt::Key_L && event->modifiers() == Qt::ControlModifier) {
    showLinesWindow();
    return true;
  }
  if (event->matches(QKeySequence::Copy)) {
    runResultAction(sorvane::ResultAction::CopyPath);
    return true;
  }
  return false;
}

// A menu on a row selects that row first; beside the rows only 复制全部结果 can be chosen.
void frmMain::showResultMenu(const QModelIndex& index, const QPoint& globalPos) {
  if (index.isValid()) {
    resultLst->setCurrentIndex(index);
    resultLst->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("resultMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (sorvane::ResultAction action : sorvane::kResultActions) {
    QAction* item = menu->addAction(QString::fromStdU16String(sorvane::ResultActionText(action)));
    item->setEnabled(
        sorvane::ResultActionEnabled(action, index.isValid(), resultModel_->rowCount() > 0));
    connect(item, &QAction::triggered, this, [this, action] { runResultAction(action); });
  }
  menu->popup(globalPos);
}

void frmMain::runResultAction(sorvane::ResultAction action) {
  if (action == sorvane::ResultAction::Open) {
    resultLstDblClick();
    return;
  }
  if (action == sorvane::ResultAction::CopyAllResults) {
    CopyText(sorvane::ResultListText(resultModel_->shownTexts(), u"\n"));
    return;
  }
  if (action == sorvane::ResultAction::ShowLines) {
    showLinesWindow();
    return;
  }
  if (action == sorvane::ResultAction::ExportResults) {
    exportResults();
    return;
  }
  const std::optional<sorvane::SearchResult> selected = selectedResult();
  if (!selected) {
    return;
  }
  if (action == sorvane::ResultAction::ShowInFolder) {
    services_.fileManager->ShowInFolder(selected->nativePath);
  } else {
    CopyText(selected->displayPath);
  }
}
