#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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
  std::u16string_view displayText(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  // The rows' texts are kept end to end in two arrays, so that adding a row copies its texts
  // without allocating for each: a row knows where its texts end, the row before it where they
  // start.
  struct Row {
    std::size_t nativeEnd;
    std::size_t displayEnd;
    sorvane::Decoding decoding;
    bool doubtful;
  };
  const Row& rowAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  // Where a row's texts start in their array: where the row before it ends them.
  std::size_t startOf(int row, std::size_t Row::*end) const;
  std::filesystem::path::string_type nativeOf(int row) const;

  std::vector<Row> rows_;
  std::filesystem::path::string_type natives_;
  std::u16string displays_;
  int publishedCount_ = 0;
  std::function<QString(const sorvane::SearchResult&)> toolTipSource_;
};
