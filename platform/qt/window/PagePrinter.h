#pragma once

class QPrinter;
class QTextDocument;

namespace tavelin::platform {

// Prints a document onto the printer page by page: the text alone, with no page number, header or
// footer (Qt's own document printing adds a page number to every page). Pages keep the margins and
// the page order, copies and collation the printer dialog chose. Throws PlatformFailure when the
// printer cannot take the pages.
void printPages(const QTextDocument& source, QPrinter& printer);

}  // namespace tavelin::platform
