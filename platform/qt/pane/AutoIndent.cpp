/*
 * Handles plain Enter by splitting the paragraph at the selection start. The new line gets the
 * leading spaces and tabs of the broken line, up to the caret column.
 */
#include "AutoIndent.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace tavelin::platform {

bool insertIndentedParagraph(QTextEdit& edit, const QKeyEvent& event) {
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  // The pane hands Shift+Enter on as Enter; other modifiers mean other commands.
  if (!enter || (event.modifiers() & ~Qt::KeypadModifier) || edit.isReadOnly()) return false;
  QTextCursor cursor = edit.textCursor();
  const QTextBlock block = edit.document()->findBlock(cursor.selectionStart());
  const QString text = block.text();
  const int column = cursor.selectionStart() - block.position();
  int indent = 0;
  // Indentation stops at the caret: with the caret at column 2 of four-space-indented text, only
  // two spaces are copied.
  while (indent < column && indent < text.size() && (text[indent] == u' ' || text[indent] == u'\t'))
    ++indent;
  cursor.beginEditBlock();
  cursor.insertBlock();
  if (indent > 0) cursor.insertText(text.left(indent));
  cursor.endEditBlock();
  // The edited copy is set back so the caret lands after the inserted indentation.
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
  return true;
}

}  // namespace tavelin::platform
