/*
 * Offers names to complete at a code pane's caret and keeps a per-pane cache of the names the
 * page's panes define. `PaneCompletion` filters the pane's key presses and feeds every typing key
 * to the pane itself first. Then `refresh` finds the lexer state the caret's line starts in, asks
 * `language::complete` for names, and fills and places the list. `accept` replaces the text from
 * `from_` to the caret with the chosen row. `keying_` marks caret moves caused by our own keys, so
 * the caret-moved slot hides the list only for moves made elsewhere.
 * `RichTextEdit::completeAcross` creates the completion once per pane and gives it a
 * `PageNamesGatherer` over the HTML, CSS and JavaScript documents.
 */
#include "PaneCompletion.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "RichTextEdit.h"
#include "SyntaxColouring.h"
#include "platform/qt/StringView.h"

namespace tavelin::platform {
namespace {

// Lines the lexer has to read from the document's start when the pane keeps no states (word wrap
// still on): only in a short text.
constexpr int kLexedWithoutStates = 64 * 1024;
// How far back the caret's tag and the open elements are looked for.
constexpr int kLookedBack = 32 * 1024;
// Rows visible at once, also the step of Page Up and Page Down.
constexpr int kShownRows = 10;
// At most this many names are put in the list, however many are offered.
constexpr int kMaxRows = 500;
// Panes larger than this many characters are gathered again at most once every kRegatherAfterMs.
constexpr int kGatheredAtEveryChange = 256 * 1024;
constexpr qint64 kRegatherAfterMs = 500;

// Only a single typed character counts: a paste of "ab" never opens the list.
bool startsCompletion(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text[0];
  return c.isLetterOrNumber() || QStringView(u"<-_$/.#@:\"'").contains(c);
}

}  // namespace

PageNamesGatherer::PageNamesGatherer(std::array<QPointer<QTextDocument>, 3> documents)
    : documents_(documents) {}

// A missing document reads as revision -1, equal to the initial value, so an absent pane is
// skipped; a destroyed one differs from its stored revision once and has its names emptied.
const language::PageNames& PageNamesGatherer::names() {
  bool changed = false;
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    QTextDocument* document = documents_[i];
    const int revision = document ? document->revision() : -1;
    if (revision == revisions_[i]) continue;
    // A large pane being typed in is gathered again at most twice a second: its names a moment
    // old serve as well, and a pass over it at every key would not.
    const bool large = document && document->characterCount() > kGatheredAtEveryChange;
    // Skipping leaves the old revision stored, so a later call gathers once the interval has
    // passed.
    if (large && gatheredAt_[i].isValid() && !gatheredAt_[i].hasExpired(kRegatherAfterMs)) continue;
    gatheredAt_[i].start();
    revisions_[i] = revision;
    changed = true;
    gathered_[i] = {};
    // A pane too large to gather keeps empty names, but its revision is recorded, so it is not
    // looked at again until it changes.
    if (!document || std::size_t(document->characterCount()) > language::kMaxGatheredPane) continue;
    const QString text = document->toRawText();
    using Gather = void (*)(std::u16string_view, language::PageNames&);
    // The order matches `documents_`: HTML, CSS, JavaScript.
    constexpr Gather gather[] = {language::gatherHtmlNames, language::gatherCssNames,
                                 language::gatherJsNames};
    gather[i](viewOf(text), gathered_[i]);
  }
  // Each pane contributes only its own fields: ids and classes from HTML, classes from CSS, and
  // functions and names from JavaScript.
  if (changed) {
    names_.htmlIds = gathered_[0].htmlIds;
    names_.htmlClasses = gathered_[0].htmlClasses;
    names_.cssClasses = gathered_[1].cssClasses;
    names_.jsFunctions = gathered_[2].jsFunctions;
    names_.jsNames = gathered_[2].jsNames;
  }
  return names_;
}

PaneCompletion::PaneCompletion(RichTextEdit& pane, lexers::Language language)
    : QObject(&pane), pane_(pane), language_(language), list_(new QListWidget(&pane)) {
  setObjectName(QStringLiteral("completion"));
  list_->setObjectName(QStringLiteral("completionList"));
  // Without focus the list never takes keys from the pane; all navigation comes through `key`.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->hide();
  connect(list_, &QListWidget::itemClicked, this, [this] { accept(); });
  // Our own keys and `accept` set `keying_`, so only a click or a command moving the caret hides
  // the list.
  connect(&pane_, &QTextEdit::cursorPositionChanged, this, [this] {
    if (!keying_) hide();  // a click or a command moved the caret away
  });
  pane_.installEventFilter(this);
}

PaneCompletion* PaneCompletion::of(const RichTextEdit& pane) {
  return pane.findChild<PaneCompletion*>(QStringLiteral("completion"), Qt::FindDirectChildrenOnly);
}

void PaneCompletion::setEnabled(bool on) {
  enabled_ = on;
  if (!on) hide();
}

bool PaneCompletion::eventFilter(QObject* watched, QEvent* event) {
  // A disabled completion passes every event through untouched.
  if (watched == &pane_ && enabled_) {
    if (event->type() == QEvent::KeyPress) return key(static_cast<QKeyEvent&>(*event));
    if (event->type() == QEvent::FocusOut) hide();
  }
  return QObject::eventFilter(watched, event);
}

// Returning true consumes the key; false leaves it to the pane.
bool PaneCompletion::key(QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (pane_.isReadOnly()) return false;
  if (event.key() == Qt::Key_Space && modifiers == Qt::ControlModifier) {
    refresh(true);
    return true;
  }
  if (list_->isVisible() && modifiers == Qt::NoModifier) {
    const int rows = list_->count();
    int row = list_->currentRow();
    switch (event.key()) {
      case Qt::Key_Up:
        // Wraps: Up on the first row goes to the last; the list is shown only with at least one
        // row, so `rows` is never zero.
        list_->setCurrentRow((row - 1 + rows) % rows);
        return true;
      case Qt::Key_Down:
        list_->setCurrentRow((row + 1) % rows);
        return true;
      case Qt::Key_PageUp:
        list_->setCurrentRow(qMax(0, row - kShownRows));
        return true;
      case Qt::Key_PageDown:
        list_->setCurrentRow(qMin(rows - 1, row + kShownRows));
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
        accept();
        return true;
      case Qt::Key_Escape:
        hide();
        return true;
      default:
        break;
    }
  }
  // Shift is allowed, since capitals and marks such as '<' and '"' need it; any other modifier or
  // key hides the list and leaves the key to the pane.
  const bool typing = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier &&
                      (startsCompletion(event.text()) || event.key() == Qt::Key_Backspace);
  if (!typing) {
    hide();
    return false;
  }
  // Backspace with no list shown is the pane's alone and never opens one.
  if (!list_->isVisible() && event.key() == Qt::Key_Backspace) return false;
  passOn(event);
  return true;
}

void PaneCompletion::passOn(QKeyEvent& event) {
  const bool shown = list_->isVisible();
  keying_ = true;
  // The pane's own handling, everything its keyPressEvent does included, before we look.
  static_cast<QObject&>(pane_).event(&event);
  keying_ = false;
  if (!shown && !startsCompletion(event.text())) return;
  // A mark that opens a place for a name ('<', '.', '"'...) offers every name before a letter.
  const bool opening = !event.text().isEmpty() && !event.text()[0].isLetterOrNumber();
  // A list opened by Ctrl+Space stays "asked" only while it is still shown.
  refresh(shown && asked_, opening);
}

void PaneCompletion::refresh(bool asked, bool opening) {
  const QTextCursor cursor = pane_.textCursor();
  const QTextBlock block = cursor.block();
  const int column = cursor.positionInBlock();
  // A selection, or a line longer than the colouring covers, offers nothing.
  if (cursor.hasSelection() || block.length() > SyntaxColouring::kColouredCharacters) {
    hide();
    return;
  }
  // The state the caret's line starts in: kept by the colouring, or lexed here in a short text.
  std::optional<lexers::LexState> start;
  if (auto* colouring =
          pane_.document()->findChild<SyntaxColouring*>(QString(), Qt::FindDirectChildrenOnly)) {
    start = colouring->startStateOf(block, true);
  } else if (block.position() <= kLexedWithoutStates) {
    start = lexers::LexState{};
    for (QTextBlock b = pane_.document()->begin(); b != block; b = b.next()) {
      const QString text = b.text();
      lexers::lexLine(language_, viewOf(text), *start, nullptr);
    }
  }
  if (!start) {
    hide();
    return;
  }
  const QString line = block.text().left(column);
  // Only HTML looks back, for the tag the caret is in and the elements open.
  QString before;
  if (language_ == lexers::Language::Html) {
    QStringList lines;
    qsizetype size = 0;
    // Whole earlier lines are gathered until they reach about kLookedBack characters, joined with
    // line ends and ending with one, so `before` runs up to the caret line's start, trimmed to its
    // last kLookedBack characters.
    for (QTextBlock b = block.previous(); b.isValid() && size < kLookedBack; b = b.previous()) {
      lines.append(b.text());
      size += lines.back().size() + 1;
    }
    std::reverse(lines.begin(), lines.end());
    before = lines.join(QLatin1Char('\n'));
    if (!before.isEmpty()) before += QLatin1Char('\n');
    if (before.size() > kLookedBack) before = before.right(kLookedBack);
  }

  language::CompletionRequest request;
  request.language = language_;
  request.lineStart = *start;
  request.line = viewOf(line);
  request.before = viewOf(before);
  if (page_) request.page = [this] { return &page_->names(); };
  request.asked = asked;
  const language::Completion offered = language::complete(request);
  // `word` is what was typed from the completion's start to the caret.
  const std::u16string_view word = request.line.substr(offered.from);
  const bool onlyTheWord = offered.names.size() == 1 && offered.names[0] == word;
  // Hidden when nothing is offered, when the only name is the word already typed, or when the word
  // is empty and neither Ctrl+Space nor an opening mark asked for names.
  if (offered.names.empty() || onlyTheWord || (word.empty() && !asked && !opening)) {
    hide();
    return;
  }
  from_ = block.position() + int(offered.from);
  asked_ = asked;
  // Updates are off while filling, so adding up to kMaxRows rows repaints once.
  list_->setUpdatesEnabled(false);
  list_->clear();
  QStringList rows;
  for (std::size_t i = 0; i < offered.names.size() && i < std::size_t(kMaxRows); ++i)
    rows.append(QString::fromStdU16String(offered.names[i]));
  list_->addItems(rows);
  list_->setCurrentRow(0);
  list_->setUpdatesEnabled(true);
  place();
  list_->show();
  list_->raise();
}

void PaneCompletion::place() {
  const QRect caret = pane_.cursorRect();
  // A size hint of 0 or less falls back to 16 pixels a row.
  const int rowHeight = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : 16;
  const int height = rowHeight * qMin(list_->count(), kShownRows) + 2 * list_->frameWidth();
  // Width is the widest row plus 24, kept between 160 and 360.
  const int width = qMax(160, qMin(list_->sizeHintForColumn(0) + 24, 360));
  const QPoint inViewport = caret.bottomLeft();
  QPoint at = pane_.viewport()->mapTo(&pane_, inViewport);
  // Below the caret when it fits; otherwise above the caret's line. For pane height 400, caret
  // bottom 380, caret height 20 and list height 162, the list sits at y = 198.
  if (at.y() + height > pane_.height()) at.setY(qMax(0, at.y() - caret.height() - height));
  // Kept inside the pane horizontally, moved left when the caret is near the right edge.
  at.setX(qMax(0, qMin(at.x(), pane_.width() - width)));
  list_->setGeometry(QRect(at, QSize(width, height)));
}

void PaneCompletion::accept() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) {
    hide();
    return;
  }
  QTextCursor cursor = pane_.textCursor();
  keying_ = true;
  // The anchor stays at the caret and the position moves to `from_`, selecting the typed word, so
  // the insert replaces it.
  cursor.setPosition(from_, QTextCursor::KeepAnchor);
  cursor.insertText(item->text());  // one edit, one Undo
  pane_.setTextCursor(cursor);
  keying_ = false;
  hide();
}

void PaneCompletion::hide() {
  list_->hide();
  // Forgets Ctrl+Space, so the next shown list must be asked for again to stay open on an empty
  // word.
  asked_ = false;
}

// The pane's side of completion lives here with the rest of it.
void RichTextEdit::completeAcross(RichTextPane& html, RichTextPane& css, RichTextPane& js) {
  // A pane that is not a RichTextEdit gives a null document, which the gatherer treats as absent.
  const auto documentOf = [](RichTextPane& pane) -> QPointer<QTextDocument> {
    auto* edit = dynamic_cast<RichTextEdit*>(&pane);
    return edit ? edit->document() : nullptr;
  };
  // One completion per pane; a later call only swaps in a new gatherer, and a syntax with no lexer
  // language gets none.
  PaneCompletion* completion = PaneCompletion::of(*this);
  if (!completion) {
    const std::optional<lexers::Language> language = languageOf(syntax_);
    if (!language) return;
    completion = new PaneCompletion(*this, *language);
  }
  completion->setPage(std::make_shared<PageNamesGatherer>(
      std::array{documentOf(html), documentOf(css), documentOf(js)}));
}

void RichTextEdit::setCompletionOn(bool on) {
  // Does nothing for a pane that has no completion.
  if (PaneCompletion* completion = PaneCompletion::of(*this)) completion->setEnabled(on);
}

}  // namespace tavelin::platform
