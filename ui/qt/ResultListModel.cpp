#include "ui/qt/ResultListModel.h"

#include <QGuiApplication>
#include <QPalette>

void ResultListModel::append(const sorvane::SearchResult& result) {
  natives_ += result.nativePath;
  displays_ += result.displayPath;
  rows_.push_back({natives_.size(), displays_.size(), result.decoding, result.doubtful});
}

std::size_t ResultListModel::startOf(int row, std::size_t Row::*end) const {
  return row == 0 ? 0 : rowAt(row - 1).*end;
}

std::u16string_view ResultListModel::displayText(int row) const {
  const std::size_t start = startOf(row, &Row::displayEnd);
  return std::u16string_view(displays_).substr(start, rowAt(row).displayEnd - start);
}

std::filesystem::path::string_type ResultListModel::nativeOf(int row) const {
  const std::size_t start = startOf(row, &Row::nativeEnd);
  return natives_.substr(start, rowAt(row).nativeEnd - start);
}

sorvane::SearchResult ResultListModel::at(int row) const {
  return {nativeOf(row), std::u16string(displayText(row)), rowAt(row).decoding,
          rowAt(row).doubtful};
}

std::vector<std::u16string> ResultListModel::shownTexts() const {
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<std::size_t>(publishedCount_));
  for (int row = 0; row < publishedCount_; ++row) {
    texts.emplace_back(displayText(row));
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
  natives_.clear();
  displays_.clear();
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
  const std::u16string_view text = displayText(index.row());
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
