#include "MatchHighlighting.h"

#include <QTextBlock>
#include <QTextDocument>
#include <utility>

#include "RichTextEdit.h"
#include "SyntaxColouring.h"
#include "language/matching/CodeMatching.h"

namespace tavelin::platform {
namespace {

// The pane's lines for the search, read a paragraph at a time; the block last read is kept, as
// the search walks from one to its neighbour.
class PaneLines : public language::LineSource {
 public:
  explicit PaneLines(RichTextEdit& edit) : edit_(edit), document_(*edit.document()) {}

  int lineCount() const override { return document_.blockCount(); }

  std::optional<std::u16string_view> text(int line) override {
    const QTextBlock& block = blockOf(line);
    // A longer line is coloured only in part, so the states after it say nothing of its end.
    if (block.length() - 1 > SyntaxColouring::kColouredCharacters) return std::nullopt;
    text_ = block.text();
    return std::u16string_view(reinterpret_cast<const char16_t*>(text_.constData()),
                               std::size_t(text_.size()));
  }

  std::optional<lexers::LexState> startState(int line) override {
    // Marks follow what the colouring knows; they never send it lexing ahead of the paint.
    return edit_.lexStateAt(blockOf(line), false);
  }

 private:
  const QTextBlock& blockOf(int line) {
    if (block_.isValid() && block_.blockNumber() != line) {
      if (block_.next().isValid() && block_.next().blockNumber() == line)
        block_ = block_.next();
      else if (block_.previous().isValid() && block_.previous().blockNumber() == line)
        block_ = block_.previous();
      else
        block_ = QTextBlock();
    }
    if (!block_.isValid()) block_ = document_.findBlockByNumber(line);
    return block_;
  }

  RichTextEdit& edit_;
  QTextDocument& document_;
  QTextBlock block_;
  QString text_;
};

QTextEdit::ExtraSelection markOf(QTextDocument& document, const language::LinePlace& place,
                                 bool matched) {
  QTextEdit::ExtraSelection mark;
  mark.cursor = QTextCursor(&document);
  const int start = document.findBlockByNumber(place.line).position() + place.column;
  mark.cursor.setPosition(start);
  mark.cursor.setPosition(start + place.length, QTextCursor::KeepAnchor);
  if (matched) {
    mark.format.setBackground(QColor(0xb4, 0xd7, 0xff));
  } else {
    mark.format.setBackground(QColor(0xff, 0xc8, 0xc8));
    mark.format.setForeground(QColor(0xb0, 0x00, 0x00));
  }
  return mark;
}

}  // namespace

MatchHighlighting::MatchHighlighting(RichTextEdit& edit) : QObject(&edit), edit_(edit) {
  QTextDocument& document = *edit.document();
  blockCount_ = document.blockCount();
  revision_ = document.revision();
  connect(&document, &QTextDocument::contentsChange, this, &MatchHighlighting::textChanged);
  connect(&edit, &QTextEdit::cursorPositionChanged, this, &MatchHighlighting::refresh);
  // A caret placed where the states were not known yet is marked once they are.
  connect(&edit, &RichTextEdit::lexStatesCaughtUp, this, [this] {
    if (steppedAside_) refresh();
  });
}

void MatchHighlighting::setEnabled(bool on) {
  enabled_ = on;
  refresh();
}

void MatchHighlighting::textChanged(int from, int charsRemoved, int charsAdded) {
  const QTextDocument& document = *edit_.document();
  revision_ = document.revision();
  const int blockCount = std::exchange(blockCount_, document.blockCount());
  if (charsRemoved == 0 && charsAdded == 0) return;  // a repaint asked for, no text changed
  // With as many paragraphs as before and the new text inside one, the removed text held no
  // paragraph end either: only that paragraph changed, and the others kept their numbers.
  const QTextBlock first = document.findBlock(from);
  if (blockCount == blockCount_ && first.isValid() && first.contains(from + charsAdded)) {
    memory_.forgetLine(first.blockNumber());
    return;
  }
  memory_.forgetAll();
}

void MatchHighlighting::refresh() {
  if (edit_.document()->revision() != revision_) {
    memory_.forgetAll();
    revision_ = edit_.document()->revision();
  }
  QList<QTextEdit::ExtraSelection> marks;
  const std::optional<lexers::Language> language = edit_.language();
  const QTextCursor caret = edit_.textCursor();
  if (enabled_ && language && !caret.hasSelection()) {
    PaneLines lines(edit_);
    const std::optional<language::Match> match = language::findMatch(
        *language, lines, caret.blockNumber(), caret.positionInBlock(), {}, &memory_);
    steppedAside_ = !match;
    if (match) {
      QTextDocument& document = *edit_.document();
      marks.append(markOf(document, match->here, match->partner.has_value()));
      if (match->partner) marks.append(markOf(document, *match->partner, true));
    }
  }
  edit_.highlights().setLayer(PaneHighlights::Matching, marks);
}

}  // namespace tavelin::platform
