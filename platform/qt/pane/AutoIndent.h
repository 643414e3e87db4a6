#pragma once

class QKeyEvent;
class QTextEdit;

namespace tavelin::platform {

// Enter in a code pane starts the new line with the leading spaces and tabs of the line it
// breaks, as far as the caret: code keeps its indentation as it is typed. The line break and the
// indentation are one edit, taken back by one Undo. Returns whether the key was handled.
bool insertIndentedParagraph(QTextEdit& edit, const QKeyEvent& event);

}  // namespace tavelin::platform
