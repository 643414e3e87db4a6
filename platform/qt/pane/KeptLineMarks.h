#pragma once

#include <QTextCursor>
#include <vector>

#include "SeparatorMarks.h"
#include "formats/TextFileFormat.h"

class QTextDocument;

namespace tavelin::platform {

// The lines a pane's file format keeps the bytes of (see TextFileFormat::KeptLine), each marked
// with a cursor at the line's start that the document moves through every edit: lines added or
// removed above it leave it on its line. A mark no longer at the start of a line is passed over,
// and so is one whose line's text is no longer what its bytes read as.
class KeptLineMarks {
 public:
  void clear() { marks_.clear(); }

  // Replaces the marks with the given lines, counted as the format counts them: by the
  // separators that are not a U+2029 of the text.
  void mark(QTextDocument& document, const QList<formats::TextFileFormat::KeptLine>& lines,
            const SeparatorMarks& separators);
  // The marked lines whose text is still what their bytes read as, each with the number its line
  // has now.
  QList<formats::TextFileFormat::KeptLine> keptLines(const QTextDocument& document,
                                                     const SeparatorMarks& separators) const;
  bool isEmpty() const { return marks_.empty(); }

 private:
  struct Mark {
    QTextCursor cursor;
    formats::TextFileFormat::KeptLine line;
  };
  std::vector<Mark> marks_;  // in document order
};

}  // namespace tavelin::platform
