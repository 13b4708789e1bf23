#include "ui/qt/LinesWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "search/ResultTip.h"

namespace {

constexpr int kLineNumberRole = Qt::UserRole;
constexpr int kMatchStartsRole = Qt::UserRole + 1;  // in the shown text, after the number
constexpr int kFrameMilliseconds = 15;

// Draws a line's text with each occurrence of the text searched for on a highlight.
class MatchDelegate final : public QStyledItemDelegate {
 public:
  MatchDelegate(int matchLength, QObject* parent)
      : QStyledItemDelegate(parent), matchLength_(matchLength) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    QTextLayout layout(text, item.font);
    QList<QTextLayout::FormatRange> highlights;
    QTextCharFormat format;
    format.setBackground(QColor(255, 214, 0));
    format.setForeground(Qt::black);
    for (const QVariant& start : index.data(kMatchStartsRole).toList())
      highlights.append({start.toInt(), matchLength_, format});
    layout.setFormats(highlights);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(item.rect);
    layout.draw(painter, QPointF(item.rect.left() + 4,
                                 item.rect.top() + (item.rect.height() - line.height()) / 2));
    painter->restore();
  }

 private:
  int matchLength_;
};

QString NumberPrefix(std::int64_t lineNumber) {
  return QStringLiteral("%1: ").arg(lineNumber, 6);
}

}  // namespace

LinesWindow::LinesWindow(const sorvane::SearchResult& result, const std::u16string& findText,
                         OpenAtLine openAtLine, QWidget* parent)
    : QDialog(parent),
      file_(result.nativePath),
      textLength_(findText.size()),
      openAtLine_(std::move(openAtLine)) {
  setObjectName(QStringLiteral("linesWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("匹配行 - ") + QString::fromStdU16String(result.displayPath));
  setSizeGripEnabled(true);
  buildLayout(result);
  reading_ =
      std::make_unique<sorvane::MatchingLinesReading>(result.nativePath, result.decoding, findText);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &LinesWindow::showNewLines);
  timer_->start(kFrameMilliseconds);
  showCount(nullptr);
}

LinesWindow::~LinesWindow() = default;

void LinesWindow::buildLayout(const sorvane::SearchResult& result) {
  auto* pathLbl = new QLabel(QString::fromStdU16String(result.displayPath), this);
  pathLbl->setObjectName(QStringLiteral("linesPathLbl"));
  pathLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  std::u16string decoding = u"编码：" + sorvane::DecodingName(result.decoding);
  if (result.doubtful)
    decoding += u"　" + std::u16string(sorvane::kDoubtfulMatchText);
  auto* decodingLbl = new QLabel(QString::fromStdU16String(decoding), this);
  decodingLbl->setObjectName(QStringLiteral("linesDecodingLbl"));
  countLbl_ = new QLabel(this);
  countLbl_->setObjectName(QStringLiteral("linesCountLbl"));
  linesLst_ = new QListWidget(this);
  linesLst_->setObjectName(QStringLiteral("linesLst"));
  linesLst_->setUniformItemSizes(true);
  linesLst_->setTextElideMode(Qt::ElideNone);
  linesLst_->setItemDelegate(new MatchDelegate(static_cast<int>(textLength_), linesLst_));
  // Activation follows the style (a single click in some); a double-click and Enter are meant.
  connect(linesLst_, &QListWidget::itemDoubleClicked, this, [this] { openCurrentLine(); });
  linesLst_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pathLbl);
  layout->addWidget(decodingLbl);
  layout->addWidget(countLbl_);
  layout->addWidget(linesLst_, 1);
  resize(760, 460);
}

void LinesWindow::showNewLines() {
  sorvane::MatchingLinesReading::Progress progress = reading_->Take();
  linesLst_->setUpdatesEnabled(false);
  for (const sorvane::MatchingLine& line : progress.newLines) {
    const QString prefix = NumberPrefix(line.lineNumber);
    auto* item = new QListWidgetItem(prefix + QString::fromStdU16String(line.text));
    item->setData(kLineNumberRole, QVariant::fromValue<qlonglong>(line.lineNumber));
    QVariantList starts;
    for (std::size_t start : line.matchStarts)
      starts.append(static_cast<int>(prefix.size() + static_cast<qsizetype>(start)));
    item->setData(kMatchStartsRole, starts);
    item->setToolTip(QString::fromStdU16String(line.text));
    linesLst_->addItem(item);
  }
  linesLst_->setUpdatesEnabled(true);
  shownCount_ += static_cast<std::int64_t>(progress.newLines.size());
  if (shownCount_ > 0 && !linesLst_->currentItem())
    linesLst_->setCurrentRow(0);
  if (progress.done) {
    timer_->stop();
    done_ = true;
    showCount(&progress.total);
  } else if (!progress.newLines.empty()) {
    showCount(nullptr);
  }
}

// While the file is read the count grows; at the end it says what the whole file held.
void LinesWindow::showCount(const sorvane::MatchingLinesTotal* total) {
  QString text;
  if (!total) {
    text = QStringLiteral("读取中... %1 行含有查找的文字").arg(shownCount_);
  } else if (total->end == sorvane::LinesEnd::Unreadable) {
    text = QStringLiteral("无法读取此文件");
  } else if (shownCount_ == 0) {
    text = QStringLiteral("此文件已不再含有查找的文字（查找之后已改动）");
  } else if (total->moreLines > 0) {
    text = QStringLiteral("%1 行含有查找的文字，只列出前 %2 行，另有 %3 行未列出")
               .arg(shownCount_ + total->moreLines)
               .arg(shownCount_)
               .arg(total->moreLines);
  } else {
    text = QStringLiteral("%1 行含有查找的文字").arg(shownCount_);
  }
  countLbl_->setText(text);
}

bool LinesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == linesLst_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openCurrentLine();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void LinesWindow::openCurrentLine() {
  if (const QListWidgetItem* item = linesLst_->currentItem())
    openAtLine_(file_, item->data(kLineNumberRole).toLongLong());
}
