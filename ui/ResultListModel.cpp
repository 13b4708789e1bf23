#include "ui/ResultListModel.h"

int ResultListModel::publish() {
  const int total = static_cast<int>(results_.size());
  if (total == published_) {
    return -1;
  }
  const int first = published_;
  beginInsertRows(QModelIndex(), first, total - 1);
  published_ = total;
  endInsertRows();
  return first;
}

void ResultListModel::clear() {
  beginResetModel();
  results_.clear();
  published_ = 0;
  endResetModel();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : published_;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= published_) {
    return {};
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  return QString::fromStdU16String(at(index.row()).displayPath);
}
