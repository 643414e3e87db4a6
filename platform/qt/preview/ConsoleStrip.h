#pragma once

#include <QTreeWidget>
#include <functional>

#include "preview/SourceLines.h"

namespace tavelin::platform {

// The page's console under the browser view: one row per message with its level, its text and
// the pane and line it comes from. It takes no room while it holds nothing.
class ConsoleStrip : public QTreeWidget {
  Q_OBJECT
 public:
  enum Level { Info, Warning, Error };

  explicit ConsoleStrip(QWidget* parent);
  // `where` names a source that is not a pane (a file of the page's folder, a web address).
  void add(Level level, const QString& message, preview::SourceLine origin, const QString& where);
  void clearMessages();

  // A click on a row that comes from a pane.
  std::function<void(preview::SourceLine)> sourceClicked;
};

}  // namespace tavelin::platform
