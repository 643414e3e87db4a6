#pragma once

#include <QTimer>
#include <QTreeView>
#include <functional>
#include <vector>

#include "ConsoleModel.h"
#include "language/Problem.h"
#include "preview/SourceLines.h"

namespace tavelin::platform {

// The page's console under the browser view: one row per message with its level, its text and
// the pane and line it comes from. It takes no room while it holds nothing.
//
// A page may log as fast as its script runs. Messages wait in a queue and reach the view a few
// times a second, in one step each time, and only the newest rows are kept: the strip costs the
// window the same however much the page writes.
class ConsoleStrip : public QTreeView {
  Q_OBJECT
 public:
  enum Level { Info, Warning, Error };
  static constexpr std::size_t kKeptRows = 5000;
  static constexpr int kUpdateIntervalMs = 100;

  explicit ConsoleStrip(QWidget* parent);
  // `where` names a source that is not a pane (a file of the page's folder, a web address).
  void add(Level level, const QString& message, preview::SourceLine origin, const QString& where);
  // Clears the page's messages; the checks' rows stay.
  void clearMessages();
  // The problems a check of a pane found, in place of that pane's earlier ones, marked as the
  // check's (不是页面的) and leading to their line when clicked; a note says why there are none.
  void showCheck(preview::Source pane, const language::Problems& problems, const QString& note);
  static constexpr std::size_t kCheckRowsPerPane = 500;
  // Messages of the engine's own pages (its error pages, its notes on its own code): not the
  // page's, so not the user's business.
  static bool fromTheEngineItself(const QString& source, const QString& message);

  // A click on a row that comes from a pane.
  std::function<void(preview::SourceLine)> sourceClicked;

 private:
  void flush();
  void copyRows(const QModelIndexList& rows);
  void showIfAny();

  ConsoleModel model_;
  std::vector<ConsoleModel::Row> pending_;
  qsizetype pendingDropped_ = 0;
  QTimer flushTimer_;
};

}  // namespace tavelin::platform
