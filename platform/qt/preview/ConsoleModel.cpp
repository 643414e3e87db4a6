/*
 * Keeps the console's table: the panes' check rows come first, in pane order, followed by at most
 * capacity_ page rows, oldest first. append trims an incoming batch to the capacity, removes the
 * oldest kept rows to make room and inserts the rest, announcing each step to views. Every row
 * dropped on the way adds to dropped_, which the message column's header shows. setCheckRows
 * replaces one pane's block in place, so the other blocks just shift, and row() maps a view row
 * across the same layout.
 */
#include "ConsoleModel.h"

#include <QPoint>

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// A tooltip of rich text wraps at a readable width; plain text would run off the screen.
QString wrappedToolTip(const QString& message) {
  // Long messages are cut here; the escape makes any markup in a message show as typed text.
  constexpr qsizetype kLongestToolTip = 4000;
  QString shown = message.left(kLongestToolTip);
  if (message.size() > kLongestToolTip) shown += u"…"_s;
  return u"<p style=\"white-space:pre-wrap\">"_s + shown.toHtmlEscaped() + u"</p>"_s;
}

}  // namespace

ConsoleModel::ConsoleModel(std::size_t capacity, QObject* parent)
    : QAbstractTableModel(parent), capacity_(capacity) {}

void ConsoleModel::append(std::vector<Row> rows, qsizetype alreadyDropped) {
  // Kept so the end of append can tell whether the header, which shows dropped_, needs repainting.
  const qsizetype droppedBefore = dropped_;
  dropped_ += alreadyDropped;
  // Rows that would be let go at once never enter.
  if (rows.size() > capacity_) {
    const std::size_t surplus = rows.size() - capacity_;
    dropped_ += qsizetype(surplus);
    rows.erase(rows.begin(), rows.begin() + std::ptrdiff_t(surplus));
  }
  // Cannot underflow, because no append leaves rows_ holding more than capacity_ rows.
  const std::size_t room = capacity_ - rows_.size();
  const int first = checkRows();
  // Example with capacity 3, two rows kept and five arriving: two of the batch go above and three
  // remain, room is 1, so both kept rows go and dropped_ grows by four.
  if (rows.size() > room) {
    const std::size_t going = rows.size() - room;
    beginRemoveRows({}, first, first + int(going) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + std::ptrdiff_t(going));
    endRemoveRows();
    dropped_ += qsizetype(going);
  }
  if (!rows.empty()) {
    beginInsertRows({}, first + int(rows_.size()), first + int(rows_.size() + rows.size()) - 1);
    for (Row& row : rows) rows_.push_back(std::move(row));
    endInsertRows();
  }
  if (dropped_ != droppedBefore) Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void ConsoleModel::clear() {
  if (!rows_.empty()) {
    const int first = checkRows();
    beginRemoveRows({}, first, first + int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
  }
  dropped_ = 0;
  // Emitted even when dropped_ was already 0, so the header loses any count it showed.
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int ConsoleModel::checkRows() const {
  std::size_t count = 0;
  for (const auto& pane : checks_) count += pane.size();
  return int(count);
}

int ConsoleModel::firstCheckRow(preview::Source pane) const {
  std::size_t first = 0;
  // Panes earlier in checks_ come first, so this pane's block starts after all their rows.
  for (std::size_t i = 0; i < std::size_t(pane); ++i) first += checks_[i].size();
  return int(first);
}

void ConsoleModel::setCheckRows(preview::Source pane, std::vector<Row> rows) {
  std::vector<Row>& shown = checks_[std::size_t(pane)];
  const int first = firstCheckRow(pane);
  // Removal and insertion are announced separately, so views see the old block go before the new
  // one arrives in the same place.
  if (!shown.empty()) {
    beginRemoveRows({}, first, first + int(shown.size()) - 1);
    shown.clear();
    endRemoveRows();
  }
  if (!rows.empty()) {
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    shown = std::move(rows);
    endInsertRows();
  }
}

void ConsoleModel::clearChecks() {
  for (std::size_t pane = 0; pane < checks_.size(); ++pane) setCheckRows(preview::Source(pane), {});
}

const ConsoleModel::Row& ConsoleModel::row(int index) const {
  // An index past every pane's check rows falls through to the page rows, less the check rows
  // skipped.
  for (const auto& pane : checks_) {
    if (std::size_t(index) < pane.size()) return pane[std::size_t(index)];
    index -= int(pane.size());
  }
  return rows_[std::size_t(index)];
}

int ConsoleModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : checkRows() + int(rows_.size());
}

int ConsoleModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = this->row(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case LevelColumn:
          return row.level;
        case MessageColumn:
          // One line in the strip; the whole text is in the tooltip and copied.
          return QString(row.message).replace(u'\n', u' ');
        case PlaceColumn:
          return row.place;
        default:
          return {};
      }
    case Qt::ToolTipRole:
      return index.column() == MessageColumn ? wrappedToolTip(row.message) : QVariant();
    case kOriginRole:
      // The origin's pane travels as x and its line as y; the strip unpacks the same pair on a
      // click.
      return QVariant::fromValue(QPoint(int(row.origin.source), row.origin.line));
    default:
      return {};
  }
}

QVariant ConsoleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case LevelColumn:
      return u"级别"_s;
    case MessageColumn:
      // Once any row has been let go, the header shows the capacity and the dropped count, so the
      // reader knows earlier output is missing.
      return dropped_ > 0
                 ? u"消息（只保留最新的 %1 条，已略去较早的 %2 条）"_s.arg(capacity_).arg(dropped_)
                 : u"消息"_s;
    case PlaceColumn:
      return u"位置"_s;
    default:
      return {};
  }
}

}  // namespace tavelin::platform
