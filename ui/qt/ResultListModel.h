#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractListModel>

#include "search/SearchResult.h"

// The rows of the result list: each result's display path, with its native path kept for
// opening and the decoding that matched for its tip. Results are held back and announced to the
// view in batches, so that a run with many matches costs one insertion a frame rather than one a
// result.
class ResultListModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Adds a result; the view learns of it at the next publish().
  void append(const sorvane::SearchResult& result);
  // Announces the results added since the last call; returns the first new row, or -1 when
  // there was none.
  int publish();
  void clear();

  sorvane::SearchResult at(int row) const;
  // The display paths of the rows shown, in list order.
  std::vector<std::u16string> shownTexts() const;
  // Where a row's tip comes from; asked only when a tip is shown, so files are read then.
  void setToolTipSource(std::function<QString(const sorvane::SearchResult&)> source) {
    toolTipSource_ = std::move(source);
  }
  const std::u16string& displayText(int row) const { return rowAt(row).display; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  // A path's native text copies far more cheaply than the path, which holds its components.
  struct Row {
    std::filesystem::path::string_type native;
    std::u16string display;
    sorvane::Decoding decoding;
    bool doubtful;
  };
  const Row& rowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }

  std::vector<Row> rows_;
  int publishedCount_ = 0;
  std::function<QString(const sorvane::SearchResult&)> toolTipSource_;
};
