#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace tavelin::formats {

// How a text file is written: what it was read in, so that Save writes it back the same way, or
// UTF-8 without BOM with LF for new text. The text itself holds every line end as "\n"; this says
// which bytes each of them stands for.
struct TextFileFormat {
  enum class LineEnd { LF, CRLF, CR };
  // A line whose end is not the file's usual one: a file with mixed line ends keeps each line's
  // own.
  struct OtherLineEnd {
    qsizetype line;  // counted from 0, by the "\n"s of the text before it
    LineEnd end;
    friend bool operator==(const OtherLineEnd&, const OtherLineEnd&) = default;
  };

  QByteArray encoding = "UTF-8";  // a name the toolkit's converters know
  bool bom = false;
  LineEnd lineEnd = LineEnd::LF;      // of new lines, and of every line not listed below
  QList<OtherLineEnd> otherLineEnds;  // ascending by line

  friend bool operator==(const TextFileFormat&, const TextFileFormat&) = default;

  // A compact form kept beside a recovery snapshot; fromBytes refuses anything it did not write.
  QByteArray toBytes() const;
  static std::optional<TextFileFormat> fromBytes(QByteArrayView bytes);
};

}  // namespace tavelin::formats
