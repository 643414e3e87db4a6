#pragma once

#include <QByteArray>
#include <QString>

#include "PanesPreview.h"

namespace tavelin::editor {

// The page as the preview shows the panes now, as a file of its own in UTF-8 (see
// preview::standalonePage). Exported, its relative addresses stay as written: beside the page's
// own file they reach its images and files, as they do in the preview. `leadToFolder` makes them
// lead to the page's folder wherever the file lies, for a copy kept elsewhere.
QByteArray standalonePageOfPanes(const PreviewPanes& panes, bool leadToFolder);

// The copy of the page the desktop's browser is given: in the user's own cache folder, beside
// the preview's file.
QString BrowserPageFile();
// The command line that opens a file in the desktop's browser.
QString BrowserCommandLine(const QString& file);

}  // namespace tavelin::editor
