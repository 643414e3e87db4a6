#pragma once

#include <QAbstractTableModel>
#include <array>
#include <deque>
#include <vector>

#include "preview/SourceLines.h"

namespace tavelin::platform {

// The rows of the page's console, newest last. A page can log without end, so only the newest
// rows are kept, and the model counts the ones it let go. Above them stand the rows of the
// panes' checks, which belong to no page: a Run does not clear them, each check of a pane
// replaces that pane's.
class ConsoleModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { LevelColumn, MessageColumn, PlaceColumn, ColumnCount };
  static constexpr int kOriginRole = Qt::UserRole;

  struct Row {
    QString level;
    QString message;
    QString place;
    preview::SourceLine origin;
  };

  explicit ConsoleModel(std::size_t capacity, QObject* parent = nullptr);

  // Appends the rows in one step, letting the oldest go past the capacity; `alreadyDropped`
  // counts rows given up before they reached the model.
  void append(std::vector<Row> rows, qsizetype alreadyDropped = 0);
  // Clears the page's rows; the checks' stay.
  void clear();
  void setCheckRows(preview::Source pane, std::vector<Row> rows);
  void clearChecks();
  bool empty() const { return rows_.empty() && checkRows() == 0; }
  qsizetype dropped() const { return dropped_; }
  std::size_t capacity() const { return capacity_; }
  const Row& row(int index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int checkRows() const;
  int firstCheckRow(preview::Source pane) const;

  std::size_t capacity_;
  std::deque<Row> rows_;
  std::array<std::vector<Row>, 4> checks_;  // by preview::Source
  qsizetype dropped_ = 0;
};

}  // namespace tavelin::platform
