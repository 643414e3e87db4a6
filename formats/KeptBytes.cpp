#include "KeptBytes.h"

#include <QStringEncoder>

#include "TextFileEncoder.h"

namespace tavelin::formats {
namespace {

// A file's bytes cut into lines where the encoding's line feed and carriage return stand, at
// whole code units; a CR and LF together end one line.
class ByteLines {
 public:
  explicit ByteLines(const QByteArray& encoding) {
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
    lineFeed_ = encoder.encode(u"\n");
    carriageReturn_ = encoder.encode(u"\r");
  }
  bool isValid() const {
    return !lineFeed_.isEmpty() && lineFeed_.size() == carriageReturn_.size();
  }

  // Each line's bytes, its line end left out.
  QList<QByteArrayView> split(QByteArrayView bytes) const {
    QList<QByteArrayView> lines;
    const qsizetype unit = lineFeed_.size();
    qsizetype start = 0, at = 0;
    while (at + unit <= bytes.size()) {
      const QByteArrayView here = bytes.sliced(at, unit);
      const bool cr = here == carriageReturn_;
      if (!cr && here != lineFeed_) {
        at += unit;
        continue;
      }
      lines.append(bytes.sliced(start, at - start));
      at += unit;
      if (cr && at + unit <= bytes.size() && bytes.sliced(at, unit) == lineFeed_) at += unit;
      start = at;
    }
    lines.append(bytes.sliced(start));
    return lines;
  }

 private:
  QByteArray lineFeed_, carriageReturn_;
};

// The first line (from 1) whose bytes differ, where lines cannot be matched one to one.
qsizetype firstDifferingLine(QByteArrayView original, QByteArrayView written,
                             const ByteLines& lines) {
  qsizetype same = 0;
  while (same < original.size() && same < written.size() && original[same] == written[same]) ++same;
  return lines.isValid() ? lines.split(original.first(same)).size() : 1;
}

// A converter of its own: the toolkit's converters keep an error through resetState().
bool encodesTo(const QByteArray& encoding, QStringView line, QByteArrayView bytes) {
  QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
  const QByteArray written = encoder.encode(line);
  return !encoder.hasError() && written == bytes;
}

}  // namespace

void keepBytesThatDoNotRoundTrip(QByteArrayView fileBytes, const QString& text,
                                 TextFileFormat& format) {
  format.keptLines.clear();
  format.changesFromLine = 0;
  const std::optional<QByteArray> written = encodeTextFile(text, format);
  if (written && *written == fileBytes) return;

  QStringEncoder encoder(format.encoding.constData(), QStringConverter::Flag::Stateless);
  const qsizetype bom = format.bom ? QByteArray(encoder.encode(u"\uFEFF")).size() : 0;
  const QByteArrayView content = fileBytes.sliced(qMin(bom, fileBytes.size()));
  const QByteArrayView writtenContent =
      written ? QByteArrayView(*written).sliced(qMin(bom, written->size())) : QByteArrayView();
  const ByteLines byteLines(format.encoding);
  if (byteLines.isValid()) {
    const QList<QByteArrayView> original = byteLines.split(content);
    const QList<QStringView> textLines = QStringView(text).split(u'\n');
    // Lines written as a whole are cut as the file's are; text the encoding cannot hold all of
    // is written a line at a time.
    const QList<QByteArrayView> rewritten =
        written ? byteLines.split(writtenContent) : QList<QByteArrayView>();
    if (original.size() == textLines.size() && (!written || rewritten.size() == textLines.size())) {
      for (qsizetype line = 0; line < textLines.size(); ++line) {
        const bool same = written ? original[line] == rewritten[line]
                                  : encodesTo(format.encoding, textLines[line], original[line]);
        if (!same)
          format.keptLines.append({line, textLines[line].toString(), original[line].toByteArray()});
      }
      if (encodeTextFile(text, format) == fileBytes) return;
      format.keptLines.clear();
    }
  }
  if (written) {
    format.changesFromLine = firstDifferingLine(content, writtenContent, byteLines);
  } else {
    const std::optional<Unencodable> unencodable = firstUnencodable(text, format);
    format.changesFromLine = unencodable ? unencodable->line : 1;
  }
}

}  // namespace tavelin::formats
