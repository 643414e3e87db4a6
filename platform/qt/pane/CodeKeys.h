#pragma once

class QKeyEvent;

namespace tavelin::platform {

class RichTextEdit;

// The keys of a code editor in a pane that colours a language: pairs typed together and stepped
// over, end tags after start tags, Backspace in an empty pair, Ctrl+] and Ctrl+[ to indent and
// outdent the selected lines, Ctrl+/ to comment them. Each key is one undo step with all it
// wrote. Whether it took the key.
bool handleCodeKey(RichTextEdit& edit, QKeyEvent& event);

}  // namespace tavelin::platform
