/*
 * Shows the console model as a tree view with one row per message and fills it in batches. add()
 * only queues a row in pending_, and a single-shot timer started by the first queued row hands the
 * whole queue to the model in one append, so a page that logs in bursts costs one view update per
 * interval. Check results skip the queue and replace their pane's rows at once. The strip stays
 * hidden until it has rows; clicking a row with a pane reports it through sourceClicked, and the
 * context menu copies or clears rows.
 */
#include "ConsoleStrip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

constexpr int kVisibleRows = 5;

QString levelText(ConsoleStrip::Level level) {
  switch (level) {
    case ConsoleStrip::Warning:
      return u"警告"_s;
    case ConsoleStrip::Error:
      return u"错误"_s;
    case ConsoleStrip::Info:
      break;
  }
  return u"信息"_s;
}

QString paneName(preview::Source source) {
  switch (source) {
    case preview::Source::Html:
      return u"HTML"_s;
    case preview::Source::Css:
      return u"CSS"_s;
    case preview::Source::Js:
      return u"JS"_s;
    case preview::Source::None:
      break;
  }
  return QString();
}

QString rowText(const ConsoleModel::Row& row) {
  QString text = row.level + u'\t' + row.message;
  if (!row.place.isEmpty()) text += u'\t' + row.place;
  return text;
}

}  // namespace

ConsoleStrip::ConsoleStrip(QWidget* parent) : QTreeView(parent), model_(kKeptRows) {
  setModel(&model_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setFocusPolicy(Qt::NoFocus);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(ConsoleModel::LevelColumn, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(ConsoleModel::MessageColumn, QHeaderView::Stretch);
  // Sized to its contents, a column measures every row at each update: fixed widths cost nothing.
  header()->setSectionResizeMode(ConsoleModel::PlaceColumn, QHeaderView::Interactive);
  // Wide enough for a pane name and a five-digit line number.
  header()->resizeSection(ConsoleModel::PlaceColumn,
                          fontMetrics().horizontalAdvance(u"HTML 第00000行"_s));
  header()->resizeSection(ConsoleModel::LevelColumn,
                          fontMetrics().horizontalAdvance(u"信息信息"_s));
  header()->setSectionResizeMode(ConsoleModel::LevelColumn, QHeaderView::Fixed);
  // Caps the strip at the header plus kVisibleRows rows, allowing each one and a half line
  // heights.
  setMaximumHeight(header()->sizeHint().height() + kVisibleRows * fontMetrics().height() * 3 / 2);
  // Hidden until a flush or a check brings rows; showIfAny hides it again once every row is
  // cleared.
  hide();

  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kUpdateIntervalMs);
  connect(&flushTimer_, &QTimer::timeout, this, &ConsoleStrip::flush);

  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    const auto origin = index.data(ConsoleModel::kOriginRole).value<QPoint>();
    // Rows with no pane carry Source::None as x and lead nowhere when clicked.
    if (origin.x() != int(preview::Source::None) && sourceClicked)
      sourceClicked({preview::Source(origin.x()), origin.y()});
  });

  setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto addAction = [this](const char* name, const QString& text, auto slot) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    QTreeView::addAction(action);
  };
  addAction("copyMessage", u"复制消息(&C)"_s,
            [this] { copyRows(selectionModel()->selectedRows(ConsoleModel::MessageColumn)); });
  addAction("copyAll", u"全部复制(&A)"_s, [this] {
    QModelIndexList all;
    for (int row = 0; row < model_.rowCount(); ++row) all << model_.index(row, 0);
    copyRows(all);
  });
  addAction("clearMessages", u"清除(&L)"_s, [this] {
    // Clears the checks' rows as well as the page's; clearMessages alone keeps the checks.
    model_.clearChecks();
    clearMessages();
  });
}

bool ConsoleStrip::fromTheEngineItself(const QString& source, const QString& message) {
  static const QString kEngineSchemes[] = {u"chrome-error"_s, u"chrome"_s, u"devtools"_s,
                                           u"chrome-extension"_s};
  const QString scheme = QUrl(source).scheme();
  for (const QString& engine : kEngineSchemes)
    if (scheme == engine) return true;
  // The engine's notes on its own code name its bug tracker and come from no page of ours.
  return message.startsWith(u"crbug/"_s) && (source.isEmpty() || scheme.isEmpty());
}

void ConsoleStrip::add(Level level, const QString& message, preview::SourceLine origin,
                       const QString& where) {
  QString place = origin.source == preview::Source::None ? where : paneName(origin.source);
  if (origin.line > 0) place += u" 第%1行"_s.arg(origin.line);
  // A page logging faster than the strip shows costs no more than twice what the strip keeps.
  // What is let go here is newer than every row shown, so at least a strip's worth must stay
  // waiting: the flush then replaces all the rows, and the strip keeps the newest without a gap.
  if (pending_.size() >= 2 * kKeptRows) {
    // With 2·kKeptRows waiting, the oldest kKeptRows go and kKeptRows stay, enough to refill the
    // whole strip.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(kKeptRows));
    pendingDropped_ += qsizetype(kKeptRows);
  }
  pending_.push_back({levelText(level), message, place.trimmed(), origin});
  // Started only when idle and never restarted, so steady logging still flushes once per interval
  // instead of being put off.
  if (!flushTimer_.isActive()) flushTimer_.start();
}

void ConsoleStrip::flush() {
  if (pending_.empty() && pendingDropped_ == 0) return;
  QScrollBar* bar = verticalScrollBar();
  // A reader who scrolled up to a message keeps it in view; otherwise the newest show.
  const bool followNewest = model_.rowCount() == 0 || bar->value() >= bar->maximum();
  // Hands over the queue and its dropped count and leaves both empty for the next batch.
  model_.append(std::exchange(pending_, {}), std::exchange(pendingDropped_, 0));
  show();
  if (followNewest) scrollToBottom();
}

void ConsoleStrip::clearMessages() {
  // Stopping the timer and dropping the queue keeps rows logged before the clear from appearing
  // after it.
  flushTimer_.stop();
  pending_.clear();
  pendingDropped_ = 0;
  model_.clear();
  showIfAny();
}

void ConsoleStrip::showIfAny() { setVisible(!model_.empty()); }

void ConsoleStrip::showCheck(preview::Source pane, const language::Problems& problems,
                             const QString& note) {
  static const QString kMark = u"[检查] "_s;
  std::vector<ConsoleModel::Row> rows;
  const QString name = paneName(pane);
  if (!note.isEmpty()) rows.push_back({levelText(Info), kMark + note, name, {pane, 0}});
  for (const language::Problem& problem : problems) {
    // The note row counts toward kCheckRowsPerPane, so no pane sends more rows than that to the
    // model.
    if (rows.size() >= kCheckRowsPerPane) break;
    // Any severity other than Error is shown as a warning.
    rows.push_back({levelText(problem.severity == language::Problem::Error ? Error : Warning),
                    kMark + QString::fromStdU16String(problem.message),
                    name + u" 第%1行"_s.arg(problem.line),
                    {pane, problem.line}});
  }
  model_.setCheckRows(pane, std::move(rows));
  showIfAny();
}

void ConsoleStrip::copyRows(const QModelIndexList& rows) {
  QList<int> numbers;
  for (const QModelIndex& index : rows) numbers << index.row();
  // Selection order follows the reader's clicks; sorting puts the copied lines in the strip's
  // order.
  std::sort(numbers.begin(), numbers.end());
  QStringList lines;
  for (int row : numbers) lines << rowText(model_.row(row));
  // Each line is the row's fields joined by tabs; an empty selection leaves the clipboard
  // untouched.
  if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join(u'\n'));
}

}  // namespace tavelin::platform
