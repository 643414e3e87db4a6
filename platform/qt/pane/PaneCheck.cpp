/*
 * Checks a pane's text after typing pauses and shows the problems found as wavy underlines. Each
 * `textChanged` bumps `edition_` and restarts the single-shot rest timer. When the timer fires,
 * `start` hands a snapshot of the text to the checker, and the checker's reply goes through
 * `finished`, which drops it if the text changed meanwhile. `show` turns problems into extra
 * selections in the Problems layer and keeps a parallel list of messages. The viewport's tooltip
 * events read that list through `messagesAt`.
 */
#include "PaneCheck.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QThreadPool>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// How far an underline reaches from a place a check named: a tag to its end, a word to the next
// blank, never beyond its line or this many characters.
constexpr int kLongestUnderline = 200;

// Errors get one colour and every other severity gets the other.
QColor underlineColour(language::Problem::Severity severity) {
  return severity == language::Problem::Error ? QColor(0xd0, 0x10, 0x10) : QColor(0xe0, 0x8a, 0x00);
}

// The stretch of the block a problem underlines, as start and length within the block.
std::pair<int, int> stretchOf(const QTextBlock& block, const language::Problem& problem) {
  // Problem lines and columns count from 1, hence `column - 1`; an empty line underlines nothing,
  // so `show` skips it.
  const QString text = block.text();
  const int size = int(text.size());
  if (size == 0) return {0, 0};
  // A column past the line's end is pulled back to the last character, so a problem reported at
  // the line end still marks something.
  int start = std::clamp(problem.column - 1, 0, size - 1);
  if (problem.length > 0) return {start, std::min(problem.length, size - start)};
  // With no length given: at '<' the underline runs through the next '>' (for "<div class>" at
  // column 1, that is 11 characters) or to the line end; at a word it stops before a blank or '<'
  // ("foo bar" gives 3); at a blank it covers that one character.
  int end = start + 1;
  if (text[start] == u'<') {
    const int close = int(text.indexOf(u'>', start));
    end = close < 0 ? size : close + 1;
  } else if (!text[start].isSpace()) {
    while (end < size && !text[end].isSpace() && text[end] != u'<') ++end;
  }
  return {start, std::min(end, start + kLongestUnderline) - start};
}

}  // namespace

// The viewport's filter is what lets tooltips over underlines show their messages.
PaneCheck::PaneCheck(QTextEdit& edit, PaneHighlights& highlights, std::function<QString()> text,
                     Checker checker)
    : QObject(&edit),
      edit_(edit),
      highlights_(highlights),
      text_(std::move(text)),
      checker_(std::move(checker)) {
  // Single-shot and restarted at every change, so a check starts only once the text has gone
  // kRestMs without a change.
  rest_.setSingleShot(true);
  rest_.setInterval(kRestMs);
  connect(&rest_, &QTimer::timeout, this, &PaneCheck::start);
  edit_.viewport()->installEventFilter(this);
}

void PaneCheck::textChanged() {
  ++edition_;
  rest_.start();
}

void PaneCheck::start() {
  // While a check runs, `finished` either shows its result or, if the text has changed, starts
  // again once the timer is no longer pending.
  if (running_) return;  // the running check's end starts the next
  // Over the limit, an empty problem list with a note is reported once; the flag is cleared only
  // when a later check actually runs.
  if (edit_.document()->characterCount() > kLargestChecked) {
    if (!overLimitTold_) {
      overLimitTold_ = true;
      show({}, u"窗格超过 4 MB，不作检查"_s);
    }
    return;
  }
  overLimitTold_ = false;
  running_ = true;
  const quint64 edition = edition_;
  // The reply holds only a guarded pointer and the edition it was given, so a reply arriving after
  // the pane is gone is ignored.
  checker_(text_(), [self = QPointer<PaneCheck>(this), edition](language::Problems problems) {
    if (self) self->finished(edition, std::move(problems));
  });
}

void PaneCheck::finished(quint64 edition, language::Problems problems) {
  running_ = false;
  // A stale result is never shown; if the timer is still pending, its timeout will start the next
  // check instead.
  if (edition == edition_) {
    show(std::move(problems), {});
  } else if (!rest_.isActive()) {
    // The text changed while the check ran and has rested since.
    start();
  }
}

void PaneCheck::show(language::Problems problems, const QString& note) {
  QList<QTextEdit::ExtraSelection> underlines;
  messages_.clear();
  const QTextDocument& document = *edit_.document();
  for (const language::Problem& problem : problems) {
    // Past kMostUnderlines, the rest are neither underlined nor given messages; they stay in
    // `problems_` and in the report.
    if (underlines.size() >= kMostUnderlines) break;
    const QTextBlock block = document.findBlockByNumber(problem.line - 1);
    if (!block.isValid()) continue;
    const auto [start, length] = stretchOf(block, problem);
    if (length <= 0) continue;
    QTextEdit::ExtraSelection underline;
    underline.cursor = QTextCursor(block);
    underline.cursor.setPosition(block.position() + start);
    underline.cursor.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
    underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    underline.format.setUnderlineColor(underlineColour(problem.severity));
    underlines.append(underline);
    // One message is appended only per underline appended, so `messages_[i]` always belongs to the
    // Problems layer's `i`th selection.
    messages_.append(QString::fromStdU16String(problem.message));
  }
  highlights_.setLayer(PaneHighlights::Problems, std::move(underlines));
  problems_ = std::move(problems);
  if (reported_) reported_(problems_, note);
}

QString PaneCheck::messagesAt(const QPoint& viewportPoint) const {
  const int position = edit_.cursorForPosition(viewportPoint).position();
  // The place between two characters: the one under the pointer is the one after it, unless the
  // pointer is over the right half of the character before.
  const QRect before = edit_.cursorRect(edit_.cursorForPosition(viewportPoint));
  // `cursorForPosition` snaps to the nearest gap; a pointer left of that gap's caret rectangle is
  // over the character before it.
  const int under = viewportPoint.x() < before.left() ? position - 1 : position;
  QStringList found;
  const QList<QTextEdit::ExtraSelection>& underlines = highlights_.layer(PaneHighlights::Problems);
  // Both lists are bounded, since the layer may be replaced by other code; a message shared by
  // overlapping underlines appears once.
  for (qsizetype i = 0; i < underlines.size() && i < messages_.size(); ++i) {
    const QTextCursor& c = underlines[i].cursor;
    if (under >= c.selectionStart() && under < c.selectionEnd() && !found.contains(messages_[i]))
      found << messages_[i];
  }
  return found.join(u'\n');
}

bool PaneCheck::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == edit_.viewport()) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString messages = messagesAt(help->pos());
    if (!messages.isEmpty()) {
      QToolTip::showText(help->globalPos(), messages, edit_.viewport());
      // A handled tooltip is consumed; with no message, any old tooltip is hidden and the event
      // goes on.
      return true;
    }
    QToolTip::hideText();
  }
  return QObject::eventFilter(watched, event);
}

// The work lambda captures the text and the callback, and the result goes back through a queued
// call on the application object, so `done` runs on the application object's thread.
PaneCheck::Checker inBackground(std::function<language::Problems(std::u16string_view)> check) {
  return [check = std::move(check)](QString text, std::function<void(language::Problems)> done) {
    QThreadPool::globalInstance()->start([check, text = std::move(text), done = std::move(done)] {
      language::Problems problems = check(std::u16string_view(
          reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
      // Back on the UI thread, where the pane lives.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [done, problems = std::move(problems)]() mutable { done(std::move(problems)); },
          Qt::QueuedConnection);
    });
  };
}

}  // namespace tavelin::platform
