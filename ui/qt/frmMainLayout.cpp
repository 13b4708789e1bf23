// The window's controls, their places and sizes. The layout is given in twips; fifteen twips
// make one logical pixel, and Qt scales logical pixels on high-DPI screens.

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "ui/qt/ResultListModel.h"
#include "ui/qt/frmMain.h"

namespace {

constexpr int kTwipsPerPixel = 15;

QRect TwipRect(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
               height / kTwipsPerPixel);
}

template <typename Control>
Control* Place(Control* control, const char* name, QRect twipRect) {
  control->setObjectName(QLatin1String(name));
  control->setGeometry(twipRect);
  return control;
}

QGroupBox* AddFrame(QWidget* window, const char* name, const QString& caption, QRect twipRect) {
  return Place(new QGroupBox(caption, window), name, twipRect);
}

// Editable, unsorted, and Enter does not add the text to the list: the history rules decide
// what the list holds. No completer either, so a typed text is never widened to a list entry.
QComboBox* AddInputBox(QWidget* frame, const char* name, QRect twipRect) {
  auto* box = Place(new QComboBox(frame), name, twipRect);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
  box->setMaxVisibleItems(16);
  return box;
}

// A borderless holder for a "..." button, which places it within its frame.
QWidget* AddPicture(QWidget* frame, const char* name, QRect twipRect) {
  return Place(new QWidget(frame), name, twipRect);
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect twipRect) {
  return Place(new QPushButton(caption, parent), name, twipRect);
}

}  // namespace

void frmMain::buildLayout() {
  buildFolderFrame();
  buildFilterFrame();
  buildSearchButton();
  buildTextFrame();
  buildEditorFrame();
  buildResultFrame();
  buildStatisticsFrame();
  setTabOrder();
}

void frmMain::buildFolderFrame() {
  Frame1 = AddFrame(this, "Frame1", QStringLiteral(u"目录"), TwipRect(120, 120, 7575, 735));
  folderCmb = AddInputBox(Frame1, "folderCmb", TwipRect(120, 240, 5535, 300));
  Picture1 = AddPicture(Frame1, "Picture1", TwipRect(5760, 240, 735, 375));
  BrosweCmd = AddButton(Picture1, "BrosweCmd", QStringLiteral("..."), TwipRect(0, 0, 735, 300));
  AllFolderChk = Place(new QCheckBox(QStringLiteral(u"子目录"), Frame1), "AllFolderChk",
                       TwipRect(6600, 240, 855, 300));
}

void frmMain::buildFilterFrame() {
  Frame2 = AddFrame(this, "Frame2", QStringLiteral(u"文件"), TwipRect(120, 960, 7575, 735));
  fileCmb = AddInputBox(Frame2, "fileCmb", TwipRect(120, 240, 7335, 300));
}

void frmMain::buildSearchButton() {
  SorvaneCmd =
      AddButton(this, "SorvaneCmd", QStringLiteral(u"查找"), TwipRect(7800, 240, 1455, 1455));
  SorvaneCmd->setDefault(true);
}

void frmMain::buildTextFrame() {
  Frame3 = AddFrame(this, "Frame3", QStringLiteral(u"字符"), TwipRect(120, 1800, 9135, 735));
  sorvaneCmb = AddInputBox(Frame3, "sorvaneCmb", TwipRect(120, 240, 8895, 300));
}

void frmMain::buildEditorFrame() {
  Frame6 = AddFrame(this, "Frame6", QStringLiteral(u"编辑"), TwipRect(120, 2640, 9135, 735));
  editorCmb = AddInputBox(Frame6, "editorCmb", TwipRect(120, 240, 8055, 300));
  Picture2 = AddPicture(Frame6, "Picture2", TwipRect(8280, 240, 735, 300));
  BrowseEditorCmd =
      AddButton(Picture2, "BrowseEditorCmd", QStringLiteral("..."), TwipRect(0, 0, 735, 300));
}

void frmMain::buildResultFrame() {
  Frame4 = AddFrame(this, "Frame4", QStringLiteral(u"结果"), TwipRect(120, 3480, 9135, 2295));
  resultLst = Place(new QTableView(Frame4), "resultLst", TwipRect(120, 240, 8895, 2040));
  resultModel_ = new ResultListModel(resultLst);
  resultLst->setModel(resultModel_);
  // A one-column table without headers or grid looks and behaves as a list box, and its rows
  // of one fixed height cost nothing to lay out however many results arrive.
  resultLst->horizontalHeader()->hide();
  resultLst->verticalHeader()->hide();
  resultLst->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows as tall as a line of text, as in a list box.
  resultLst->verticalHeader()->setMinimumSectionSize(resultLst->fontMetrics().height());
  resultLst->verticalHeader()->setDefaultSectionSize(resultLst->fontMetrics().height());
  resultLst->setShowGrid(false);
  resultLst->setWordWrap(false);
  resultLst->setTextElideMode(Qt::ElideNone);
  resultLst->setEditTriggers(QAbstractItemView::NoEditTriggers);
  resultLst->setTabKeyNavigation(false);  // Tab leaves the list, as it leaves a list box
  resultLst->setSelectionMode(QAbstractItemView::SingleSelection);
  resultLst->setSelectionBehavior(QAbstractItemView::SelectRows);
  resultLst->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Until a result is wider than the list, the list has no horizontal scroll bar.
  resultLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = resultLst->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  resultLst->setPalette(palette);
}

void frmMain::buildStatisticsFrame() {
  Frame5 = AddFrame(this, "Frame5", QStringLiteral(u"统计"), TwipRect(120, 5880, 9135, 735));
  addLabel(Frame5, "Label1", QStringLiteral(u"目录："), 120, 240, 540, true);
  folderNumLbl = addLabel(Frame5, "folderNumLbl", QStringLiteral("0"), 720, 240, 900, false);
  addLabel(Frame5, "Label2", QStringLiteral(u"文件："), 2400, 240, 540, true);
  fileNumLbl = addLabel(Frame5, "fileNumLbl", QStringLiteral("0"), 3000, 240, 900, false);
  addLabel(Frame5, "Label3", QStringLiteral(u"找到："), 4920, 240, 540, true);
  findFileNumLbl = addLabel(Frame5, "findFileNumLbl", QStringLiteral("0"), 5520, 240, 900, false);
  addLabel(Frame5, "Label4", QStringLiteral(u"用时："), 7440, 240, 540, true);
  runTimeLbl = addLabel(Frame5, "runTimeLbl", QStringLiteral("0"), 8040, 240, 900, false);
  addLabel(Frame5, "Label5", QStringLiteral(u"当前："), 120, 480, 540, true);
  curFileLbl = addLabel(Frame5, "curFileLbl", QStringLiteral(u"就绪"), 720, 480, 8340, false);
}

// The layout's labels are one line of 180 twips, the height of its own font. A label that
// sizes to its text keeps its place and takes the size its text needs; the others keep their
// width and grow to the height of a line where the font is taller, so that no text is clipped
// and all labels of a row share one baseline.
QLabel* frmMain::addLabel(QWidget* frame, const char* name, const QString& text, int left, int top,
                          int width, bool sizesToText) {
  auto* label = Place(new QLabel(text, frame), name, TwipRect(left, top, width, 180));
  if (sizesToText) {
    label->adjustSize();
  } else {
    label->ensurePolished();
    label->resize(label->width(), std::max(label->height(), label->sizeHint().height()));
  }
  return label;
}

void frmMain::setTabOrder() {
  QWidget* const order[] = {sorvaneCmb, fileCmb,   folderCmb, BrosweCmd,      AllFolderChk,
                            SorvaneCmd, resultLst, editorCmb, BrowseEditorCmd};
  for (size_t i = 1; i < std::size(order); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}
