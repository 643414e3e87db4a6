#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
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

  // A line whose bytes its text does not encode back to: a character with two byte forms, of
  // which the encoder writes only one, or bytes the encoding reads as U+FFFD. While the line's
  // text is still `text`, Save writes `bytes` for it (its line end aside), so a line nobody edited
  // keeps its bytes.
  struct KeptLine {
    qsizetype line;  // counted as OtherLineEnd's
    QString text;
    QByteArray bytes;  // in `encoding`
    friend bool operator==(const KeptLine&, const KeptLine&) = default;
  };

  QByteArray encoding = "UTF-8";  // a name the toolkit's converters know
  bool bom = false;
  LineEnd lineEnd = LineEnd::LF;      // of new lines, and of every line not listed below
  QList<OtherLineEnd> otherLineEnds;  // ascending by line
  QList<KeptLine> keptLines;          // ascending by line
  // Where the file's bytes could not be kept: Save writes them differently from this line on
  // (from 1; 0 when nothing changes), which the user is told at Open and asked about before the
  // first Save.
  qsizetype changesFromLine = 0;

  friend bool operator==(const TextFileFormat&, const TextFileFormat&) = default;

  // The same text written in another encoding: the kept bytes belong to this one.
  TextFileFormat inEncoding(const QByteArray& otherEncoding, bool withBom) const;

  // A compact form kept beside a recovery snapshot; fromBytes refuses anything it did not write.
  QByteArray toBytes() const;
  static std::optional<TextFileFormat> fromBytes(QByteArrayView bytes);
};

}  // namespace tavelin::formats
