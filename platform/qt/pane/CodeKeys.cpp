/*
 * Handles the keys of code editing in a RichTextEdit that has a language. handleCodeKey picks a
 * handler by key and modifiers: typeCharacter pairs, steps over and closes characters at the
 * caret, deletePair removes an empty pair, and editLines runs indenting or commenting over whole
 * lines. Each handler returns whether it took the key, and false leaves the key to the editor's
 * ordinary typing. A line longer than SyntaxColouring::kColouredCharacters is not read: the caret
 * handlers give the key back, while editLines takes it and changes nothing.
 */
#include "CodeKeys.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "RichTextEdit.h"
#include "SyntaxColouring.h"
#include "language/matching/CodeEditing.h"
#include "platform/qt/StringView.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

QString qstringOf(const std::u16string& text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// A line too long to colour whole is typed into as plain text: its states say nothing of its end.
bool lineTooLong(const QTextBlock& block) {
  // block.length() also counts the paragraph's separator, so the -1 compares only the line's own
  // characters: a line of 5 characters has length 6.
  return block.length() - 1 > SyntaxColouring::kColouredCharacters;
}

// Returns false whenever the editor should insert the character itself. It goes on only for one
// character of the pairing set, with no selection and a known lex state at the line's start, and
// then lets typedCharacter decide from that state and the caret's column.
bool typeCharacter(RichTextEdit& edit, lexers::Language language, QKeyEvent& event) {
  const QString text = event.text();
  // Shortcuts, and text longer than one UTF-16 unit such as a composed string or a surrogate pair,
  // are never paired.
  if (text.size() != 1 || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  // Every other character is typed as it is, without reading the line.
  static const QString kPairing = u"()[]{}\"'`>"_s;
  if (!kPairing.contains(text[0])) return false;
  QTextCursor cursor = edit.textCursor();
  if (cursor.hasSelection()) return false;
  const QTextBlock block = cursor.block();
  if (lineTooLong(block)) return false;
  const std::optional<lexers::LexState> start = edit.lexStateAt(block);
  if (!start) return false;
  const QString line = block.text();
  const language::Typed typed = language::typedCharacter(
      language, viewOf(line), *start, cursor.positionInBlock(), text[0].unicode());
  switch (typed.kind) {
    case language::Typed::Plain:
      return false;
    // The character typed is already next to the caret, so the caret moves over it and nothing is
    // inserted.
    case language::Typed::StepOver:
      cursor.movePosition(QTextCursor::NextCharacter);
      break;
    // Inserts the typed character and then typed.after, and puts the caret back between them; the
    // edit block makes both one undo step. Typing "(" with after ")" gives "(|)".
    case language::Typed::Closed: {
      cursor.beginEditBlock();
      cursor.insertText(text);
      const int caret = cursor.position();
      cursor.insertText(qstringOf(typed.after));
      cursor.endEditBlock();
      cursor.setPosition(caret);
      break;
    }
    // Inserts the typed character and removes the typed.after.size() characters after it,
    // selecting them with KeepAnchor, all in one undo step.
    case language::Typed::EndTagOver:
      cursor.beginEditBlock();
      cursor.insertText(text);
      cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                          int(typed.after.size()));
      cursor.removeSelectedText();
      cursor.endEditBlock();
      break;
  }
  // The cursor is a copy, so the caret in the editor moves only once it is set back here.
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
  return true;
}

// When inEmptyPair holds at the caret, steps back one character and selects two forward, so the
// characters on both sides of the caret go together: "(|)" becomes "|".
bool deletePair(RichTextEdit& edit) {
  QTextCursor cursor = edit.textCursor();
  if (cursor.hasSelection() || lineTooLong(cursor.block())) return false;
  if (!language::inEmptyPair(viewOf(cursor.block().text()), cursor.positionInBlock())) return false;
  cursor.movePosition(QTextCursor::PreviousCharacter);
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
  cursor.removeSelectedText();
  edit.setTextCursor(cursor);
  return true;
}

// Applies changes to the selected lines (or the caret's line) as one undo step, keeping the
// selection over the same lines.
template <typename Change>
bool editLines(RichTextEdit& edit, Change change) {
  // The change callback gets the first block and a view of each line's text, and returns LineEdits
  // whose line numbers count from the first line.
  QTextCursor cursor = edit.textCursor();
  QTextDocument& document = *edit.document();
  QTextBlock first = document.findBlock(cursor.selectionStart());
  QTextBlock last = document.findBlock(cursor.selectionEnd());
  // A selection ending at the start of a line leaves that line out, as the user sees it.
  if (cursor.hasSelection() && last != first && cursor.selectionEnd() == last.position())
    last = last.previous();
  // The views point into these QStrings, so texts must outlive every use of views, the change call
  // included.
  std::vector<QString> texts;
  for (QTextBlock block = first;; block = block.next()) {
    // The key is still taken, so nothing else acts on a line this long.
    if (lineTooLong(block)) return true;
    texts.push_back(block.text());
    if (block == last) break;
  }
  std::vector<std::u16string_view> views;
  for (const QString& text : texts) views.push_back(viewOf(text));
  const std::vector<language::LineEdit> edits = change(first, std::span(views));
  if (edits.empty()) return true;
  const bool selected = cursor.hasSelection();
  const int firstLine = first.blockNumber();
  const int lastLine = last.blockNumber();
  const int caretInLine = cursor.positionInBlock();
  QTextCursor editing(&document);
  editing.beginEditBlock();
  // Sorted from the last line and column back, so each edit is applied before any edit that comes
  // earlier on its line, and its column, counted in the unedited line, still points at the same
  // text.
  std::vector<language::LineEdit> ordered = edits;
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return a.line != b.line ? a.line > b.line : a.column > b.column;
  });
  int caretShift = 0;
  for (const language::LineEdit& lineEdit : ordered) {
    const int start = document.findBlockByNumber(firstLine + lineEdit.line).position();
    editing.setPosition(start + lineEdit.column);
    editing.setPosition(start + lineEdit.column + lineEdit.remove, QTextCursor::KeepAnchor);
    editing.insertText(qstringOf(lineEdit.insert));
    // Only edits on the caret's line at or before the caret move it: by the characters inserted
    // less the ones removed before the caret. Caret at 6 with 4 removed at column 0 gives -4.
    // Caret at 2 gives -min(4, 2) = -2, which puts it at 0.
    if (firstLine + lineEdit.line == cursor.blockNumber() && lineEdit.column <= caretInLine)
      caretShift +=
          int(lineEdit.insert.size()) - std::min(lineEdit.remove, caretInLine - lineEdit.column);
  }
  editing.endEditBlock();
  // A selection is set again over all of the edited lines, ending before the last line's
  // separator. A caret stays on its line, clamped to the line's new length.
  if (selected) {
    const QTextBlock from = document.findBlockByNumber(firstLine);
    const QTextBlock to = document.findBlockByNumber(lastLine);
    cursor.setPosition(from.position());
    cursor.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
  } else {
    const QTextBlock line = document.findBlockByNumber(firstLine);
    cursor.setPosition(line.position() +
                       std::clamp(caretInLine + caretShift, 0, line.length() - 1));
  }
  edit.setTextCursor(cursor);
  return true;
}

}  // namespace

// A read-only pane, or one with no language, never takes a key here.
bool handleCodeKey(RichTextEdit& edit, QKeyEvent& event) {
  if (edit.isReadOnly()) return false;
  const std::optional<lexers::Language> language = edit.language();
  if (!language) return false;
  // The keypad modifier is masked off, so keypad keys match the same cases as their main-keyboard
  // twins.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  bool taken = false;
  if (modifiers == Qt::ControlModifier &&
      (event.key() == Qt::Key_BracketRight || event.key() == Qt::Key_BracketLeft)) {
    const bool outdent = event.key() == Qt::Key_BracketLeft;
    taken = editLines(edit, [&](const QTextBlock&, std::span<const std::u16string_view> lines) {
      return language::indentLines(lines, outdent);
    });
  } else if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Slash) {
    taken =
        editLines(edit, [&](const QTextBlock& first, std::span<const std::u16string_view> lines) {
          // The language where the first selected line's text starts decides the comment.
          lexers::LexState state = edit.lexStateAt(first).value_or(lexers::LexState{});
          const std::u16string_view line = lines.front();
          std::size_t indent = 0;
          while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t')) ++indent;
          // A null output and only the leading blanks move the state to where the line's text
          // begins. With no known state it starts from a default LexState.
          lexers::lexLine(*language, line.substr(0, indent), state, nullptr);
          return language::toggleComment(lines, language::commentStyleAt(*language, state));
        });
  } else if (event.key() == Qt::Key_Backspace && modifiers == Qt::NoModifier) {
    taken = deletePair(edit);
  } else {
    // All other keys go to typeCharacter, which filters them itself.
    taken = typeCharacter(edit, *language, event);
  }
  if (taken) event.accept();
  return taken;
}

}  // namespace tavelin::platform
