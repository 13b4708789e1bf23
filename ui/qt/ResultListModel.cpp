#include "ui/qt/ResultListModel.h"

#include <QGuiApplication>
#include <QPalette>

void ResultListModel::append(const sorvane::SearchResult& result) {
  rows_.push_back({result.nativePath, result.displayPath, result.decoding, result.doubtful});
}

sorvane::SearchResult ResultListModel::at(int row) const {
  return {std::filesystem::path(rowAt(row).native), rowAt(row).display, rowAt(row).decoding,
          rowAt(row).doubtful};
}

std::vector<std::u16string> ResultListModel::shownTexts() const {
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<std::size_t>(publishedCount_));
  for (int row = 0; row < publishedCount_; ++row) {
    texts.push_back(displayText(row));
  }
  return texts;
}

int ResultListModel::publish() {
  const int total = static_cast<int>(rows_.size());
  if (total == publishedCount_) {
    return -1;
  }
  const int first = publishedCount_;
  beginInsertRows(QModelIndex(), first, total - 1);
  publishedCount_ = total;
  endInsertRows();
  return first;
}

void ResultListModel::clear() {
  beginResetModel();
  rows_.clear();
  publishedCount_ = 0;
  endResetModel();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : publishedCount_;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= publishedCount_) {
    return {};
  }
  if (role == Qt::ToolTipRole && toolTipSource_) {
    return toolTipSource_(at(index.row()));
  }
  // A doubtful match is drawn dimmer, as disabled text is.
  if (role == Qt::ForegroundRole && rowAt(index.row()).doubtful) {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  return QString::fromStdU16String(displayText(index.row()));
}
