#pragma once

#include <QString>

namespace tavelin::editor {

// The pane a file named on the command line opens into, by its extension, whatever its case:
// 0 the HTML pane (.html, .htm and every other file), 1 the CSS pane (.css), 2 the JS pane (.js).
int paneForFile(const QString& path);

}  // namespace tavelin::editor
