#pragma once

#include <QString>

#include "TextFileFormat.h"

namespace tavelin::formats {

// Text as a file holds it, with its line ends taken out: every CRLF, CR and LF is now "\n", and
// lineEnd and otherLineEnds say which of them each line had. The usual end is the commonest one
// (on a tie, the first line's); a text without any is LF, the end of new text.
struct TextWithoutLineEnds {
  QString text;
  TextFileFormat::LineEnd lineEnd = TextFileFormat::LineEnd::LF;
  QList<TextFileFormat::OtherLineEnd> otherLineEnds;
};
TextWithoutLineEnds takeLineEnds(QString text);

// The reverse: every "\n" of the text becomes the end the format gives its line.
QString putLineEnds(const QString& text, const TextFileFormat& format);

}  // namespace tavelin::formats
