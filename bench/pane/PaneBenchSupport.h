#pragma once

#include <QFont>
#include <QString>
#include <memory>

class QTextEdit;
class QPlainTextEdit;
class QWidget;
class QTextDocument;

namespace tavelin::platform {
class RichTextEdit;
}

namespace tavelin::bench {

// An HTML page of about `bytes` UTF-8 bytes as people write them: nested elements, lines of 60 to
// 120 characters, some Chinese text. The same size always gives the same page.
QString makeHtmlPage(qsizetype bytes);

// The font the editor's panes use, from the window's description.
QFont paneFont();

// The size the editor gives its pane, in pixels.
constexpr int kPaneWidth = 481;
constexpr int kPaneHeight = 625;

// A code pane set up as the window sets up the HTML pane: the description's font and syntax
// colouring, word wrap off, the pane's size, shown and settled.
std::unique_ptr<platform::RichTextEdit> programPane();

// Shows the widget at the pane's size and lets it settle, so later figures hold no first-paint
// work.
void showAsPane(QWidget& widget);

// One key press as the user types it, followed by the change handling and a paint of the viewport.
void typeKey(QWidget& target, QWidget& viewport, Qt::Key key, const QString& text);

// Sends every posted event.
void settle();

// The time this thread has spent on the processor, in ms: on a machine busy with other work it
// tells what a step costs better than the clock on the wall does.
double threadCpuMs();

// Shapes every paragraph of the document now, as the pane stands once every line has been shown
// (the toolkit's layouts do the same on being asked for their size).
void finishLayout(QTextDocument& document);

// A page of `bytes` UTF-8 bytes on disk for the whole run, made once per size.
const QString& pageFile(qsizetype bytes);
// The same page with its lines joined by spaces, as minified pages are: one line.
const QString& oneLinePageFile(qsizetype bytes);

}  // namespace tavelin::bench
