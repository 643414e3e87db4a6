#include "ConsoleModel.h"

#include <QPoint>

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// A tooltip of rich text wraps at a readable width; plain text would run off the screen.
QString wrappedToolTip(const QString& message) {
  constexpr qsizetype kLongestToolTip = 4000;
  QString shown = message.left(kLongestToolTip);
  if (message.size() > kLongestToolTip) shown += u"…"_s;
  return u"<p style=\"white-space:pre-wrap\">"_s + shown.toHtmlEscaped() + u"</p>"_s;
}

}  // namespace

ConsoleModel::ConsoleModel(std::size_t capacity, QObject* parent)
    : QAbstractTableModel(parent), capacity_(capacity) {}

void ConsoleModel::append(std::vector<Row> rows, qsizetype alreadyDropped) {
  const qsizetype droppedBefore = dropped_;
  dropped_ += alreadyDropped;
  // Rows that would be let go at once never enter.
  if (rows.size() > capacity_) {
    const std::size_t surplus = rows.size() - capacity_;
    dropped_ += qsizetype(surplus);
    rows.erase(rows.begin(), rows.begin() + std::ptrdiff_t(surplus));
  }
  const std::size_t room = capacity_ - rows_.size();
  if (rows.size() > room) {
    const std::size_t going = rows.size() - room;
    beginRemoveRows({}, 0, int(going) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + std::ptrdiff_t(going));
    endRemoveRows();
    dropped_ += qsizetype(going);
  }
  if (!rows.empty()) {
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size()) - 1);
    for (Row& row : rows) rows_.push_back(std::move(row));
    endInsertRows();
  }
  if (dropped_ != droppedBefore) Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void ConsoleModel::clear() {
  beginResetModel();
  rows_.clear();
  dropped_ = 0;
  endResetModel();
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int ConsoleModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int ConsoleModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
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
