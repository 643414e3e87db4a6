#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

#include "formats/lexers/Lexer.h"
#include "language/names/Completion.h"

class QKeyEvent;
class QListWidget;
class QTextDocument;

namespace tavelin::platform {

class RichTextEdit;

// The names the page's panes define, gathered again only when a pane's text has changed since,
// and never from a pane longer than language::kMaxGatheredPane: a huge pane offers none rather
// than holding up a key.
class PageNamesGatherer {
 public:
  // The HTML, CSS and JavaScript panes' documents; any may be missing.
  explicit PageNamesGatherer(std::array<QPointer<QTextDocument>, 3> documents);
  const language::PageNames& names();

 private:
  std::array<QPointer<QTextDocument>, 3> documents_;
  std::array<int, 3> revisions_{-1, -1, -1};
  std::array<QElapsedTimer, 3> gatheredAt_;
  std::array<language::PageNames, 3> gathered_;
  language::PageNames names_;
};

// Completion in a code pane: a list under the caret of what may be typed there. Typing a name's
// characters (or '<', '.', ':'...) shows it, typing narrows it, arrows choose, Enter or Tab takes
// the chosen name, Esc closes it; Ctrl+Space asks for it. While it is not shown, every key is
// the pane's own, Tab moving the focus on.
//
// A key costs the lexing of the caret's line up to the caret and a filter over the names; a line
// longer than the pane colours, or one whose lexer state is not known yet, offers nothing.
class PaneCompletion : public QObject {
  Q_OBJECT

 public:
  PaneCompletion(RichTextEdit& pane, lexers::Language language);

  void setPage(std::shared_ptr<PageNamesGatherer> page) { page_ = std::move(page); }
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  // The list, for tests and the bench: shown or not, its rows.
  const QListWidget& list() const { return *list_; }

  // The completion attached to a pane, if any.
  static PaneCompletion* of(const RichTextEdit& pane);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool key(QKeyEvent& event);
  // Lets the pane have the key, then shows, narrows or hides the list for where the caret is now.
  void passOn(QKeyEvent& event);
  // Asked: by Ctrl+Space. Opening: a mark that opens a place for a name was just typed.
  void refresh(bool asked, bool opening = false);
  void accept();
  void hide();
  void place();

  RichTextEdit& pane_;
  lexers::Language language_;
  QListWidget* list_;
  std::shared_ptr<PageNamesGatherer> page_;
  bool enabled_ = true;
  bool asked_ = false;   // shown by Ctrl+Space: stays while the word is empty
  bool keying_ = false;  // a key of ours is moving the caret
  int from_ = 0;         // document position where the name being completed starts
};

}  // namespace tavelin::platform
