#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "PaneHighlights.h"
#include "language/Problem.h"

namespace tavelin::platform {

// Checks a pane's text as the user types: once the text rests for a moment, a copy of it goes to
// a checker off the UI thread, and the problems come back as wavy underlines (the message in a
// tooltip over them) and to whoever listens. A key costs a counter and a timer restart; a result
// for a text the pane no longer holds is dropped, and one check of a pane runs at a time.
class PaneCheck : public QObject {
  Q_OBJECT
 public:
  // Checks a text and reports its problems to `done`, on the UI thread, later or at once.
  using Checker = std::function<void(QString text, std::function<void(language::Problems)> done)>;
  // A check's problems, or, with them empty, a note why the pane is not checked.
  using Reported = std::function<void(const language::Problems&, const QString& note)>;

  static constexpr int kRestMs = 300;
  // Larger panes are not checked: a check of megabytes would lag the text by seconds anyway.
  static constexpr qsizetype kLargestChecked = 4 * 1024 * 1024;
  // More underlines than this are no help to anyone, and placing each makes the toolkit lay out
  // its line, which in a pane of noise is most of a second.
  static constexpr int kMostUnderlines = 200;

  // `text` gives the pane's text as checked (line ends as the pane counts lines).
  PaneCheck(QTextEdit& edit, PaneHighlights& highlights, std::function<QString()> text,
            Checker checker);

  // The pane's text changed.
  void textChanged();
  void setReported(Reported reported) { reported_ = std::move(reported); }
  const language::Problems& problems() const { return problems_; }
  // The messages of the problems underlined at a point of the viewport, one a line.
  QString messagesAt(const QPoint& viewportPoint) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void start();
  void finished(quint64 edition, language::Problems problems);
  void show(language::Problems problems, const QString& note);

  QTextEdit& edit_;
  PaneHighlights& highlights_;
  std::function<QString()> text_;
  Checker checker_;
  Reported reported_;
  QTimer rest_;
  quint64 edition_ = 0;
  bool running_ = false;
  bool overLimitTold_ = false;
  language::Problems problems_;
  // The message of each underline in the pane's Problems layer, in its order.
  QStringList messages_;
};

// Runs a plain check on the thread pool and hands its result back on the UI thread.
PaneCheck::Checker inBackground(std::function<language::Problems(std::u16string_view)> check);

}  // namespace tavelin::platform
