#pragma once

#include <QTextCursor>
#include <vector>

#include "formats/TextFileFormat.h"

class QTextDocument;

namespace tavelin::platform {

// The document ends each paragraph with one separator character and keeps no other line end, so
// a pane remembers here which separators stand for something other than the file's usual line
// end: a line of a file with mixed line ends, or a U+2029 of the file's text, which the document
// cannot hold as a character of its own. Each mark is a cursor on its separator, which the
// document moves through every edit; a separator typed later is an ordinary line end, and a mark
// whose separator was deleted is forgotten. A file with one kind of line end has no marks.
class SeparatorMarks {
 public:
  using LineEnd = formats::TextFileFormat::LineEnd;

  void clear() {
    marks_.clear();
    paragraphSeparators_ = 0;
  }

  // U+2029 characters of the text the document was just given: each is now a paragraph
  // separator, marked so that it reads back as itself.
  void markParagraphSeparators(QTextDocument& document, const QString& text);
  // Replaces the line-end marks with the format's other line ends; its lines are counted by the
  // separators that are not U+2029.
  void markLineEnds(QTextDocument& document, const formats::TextFileFormat& format);
  // The lines, counted the same way, whose marked end still stands.
  QList<formats::TextFileFormat::OtherLineEnd> otherLineEnds(const QTextDocument& document) const;
  // The document's text with U+2029 wherever a marked one stands; every other separator reads
  // as "\n".
  void restoreParagraphSeparators(const QTextDocument& document, QString& text) const;
  // Where the marked U+2029 of the text stand, to be marked again at the same places once the
  // same text is back (after Undo of an edit that replaced it).
  QList<int> paragraphSeparatorPositions(const QTextDocument& document) const;
  void markParagraphSeparatorsAt(QTextDocument& document, const QList<int>& positions);
  // The block the line starts with (0-based, clamped to the text's lines), lines counted as in
  // the text: a marked U+2029 joins the blocks on either side of it into one line.
  int firstBlockOfLine(const QTextDocument& document, int line) const;

 private:
  struct Mark {
    QTextCursor cursor;
    bool paragraphSeparator;  // else a line end
    LineEnd lineEnd;
  };
  // The marks whose separator is still there, in document order, each position once.
  std::vector<const Mark*> standing(const QTextDocument& document) const;
  // Adds marks made in document order to the ones kept, keeping that order.
  void mergeIn(std::vector<Mark> added);

  std::vector<Mark> marks_;              // in document order: the document never reorders its text
  std::size_t paragraphSeparators_ = 0;  // marks of U+2029, standing or not
};

}  // namespace tavelin::platform
