#include "TextFileEncoder.h"

#include <QStringEncoder>

#include "LineEnds.h"

namespace tavelin::formats {
namespace {

// Searched for a character that does not encode, the text is cut into pieces of about this many
// characters at line ends, then the piece into lines, then the line into characters.
constexpr qsizetype kPiece = 16 << 10;

bool isUnicode(const QByteArray& encoding) { return encoding.toLower().startsWith("utf-"); }

// One converter a piece of text: the toolkit's converters keep an error through resetState().
class Encoder {
 public:
  explicit Encoder(const QByteArray& encoding) : encoding_(encoding) {}
  bool isValid() const { return make().isValid(); }
  bool fails(QStringView text) const {
    QStringEncoder encoder = make();
    // encode() converts only when its result becomes bytes.
    const QByteArray bytes = encoder.encode(text);
    return encoder.hasError();
  }

 private:
  QStringEncoder make() const {
    return QStringEncoder(encoding_.constData(), QStringConverter::Flag::Stateless);
  }
  QByteArray encoding_;
};

// The first of [from, to) whose piece fails, stepping through pieces that end at `next`.
template <class Next>
qsizetype firstFailing(const Encoder& encoder, QStringView text, qsizetype from, qsizetype to,
                       Next next) {
  while (from < to) {
    const qsizetype end = qMin(next(from), to);
    if (encoder.fails(text.sliced(from, end - from))) return from;
    from = end;
  }
  return -1;
}

std::optional<Unencodable> locate(const Encoder& encoder, QStringView text) {
  const qsizetype size = text.size();
  auto afterLineEnd = [&](qsizetype from, qsizetype atLeast) {
    const qsizetype newline = text.indexOf(u'\n', from + atLeast);
    return newline < 0 ? size : newline + 1;
  };
  const qsizetype piece = firstFailing(encoder, text, 0, size,
                                       [&](qsizetype from) { return afterLineEnd(from, kPiece); });
  if (piece < 0) return std::nullopt;
  const qsizetype pieceEnd = afterLineEnd(piece, kPiece);
  const qsizetype line = firstFailing(encoder, text, piece, pieceEnd,
                                      [&](qsizetype from) { return afterLineEnd(from, 0); });
  if (line < 0) return std::nullopt;
  // A character outside the BMP is a pair of surrogates, which only encodes whole.
  auto characterLength = [&](qsizetype at) -> qsizetype {
    return text[at].isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate() ? 2 : 1;
  };
  const qsizetype character =
      firstFailing(encoder, text, line, afterLineEnd(line, 0),
                   [&](qsizetype from) { return from + characterLength(from); });
  if (character < 0) return std::nullopt;
  return Unencodable{text.sliced(character, characterLength(character)).toString(),
                     text.first(character).count(u'\n') + 1};
}

// The kept lines whose text is still what their bytes read as, each with where its text lies.
struct StandingLine {
  const TextFileFormat::KeptLine* kept;
  qsizetype from, to;  // the line's text, without its line end
};

QList<StandingLine> standingLines(QStringView text, const TextFileFormat& format) {
  QList<StandingLine> standing;
  qsizetype line = 0, from = 0;
  for (const TextFileFormat::KeptLine& kept : format.keptLines) {
    for (; line < kept.line && from >= 0; ++line) {
      from = text.indexOf(u'\n', from);
      if (from >= 0) ++from;
    }
    if (from < 0) break;  // the text has fewer lines now
    // Each line once, ascending: as the format lists them, or else not kept at all.
    if (line != kept.line || (!standing.isEmpty() && standing.last().kept->line >= line)) continue;
    const qsizetype newline = text.indexOf(u'\n', from);
    const qsizetype to = newline < 0 ? text.size() : newline;
    if (text.sliced(from, to - from) == kept.text) standing.append({&kept, from, to});
  }
  return standing;
}

}  // namespace

bool holdsEveryCharacter(const TextFileFormat& format) { return isUnicode(format.encoding); }

std::optional<Unencodable> firstUnencodable(const QString& text, const TextFileFormat& format) {
  if (holdsEveryCharacter(format)) return std::nullopt;
  Encoder encoder(format.encoding);
  if (!encoder.isValid() || !encoder.fails(text)) return std::nullopt;
  const QList<StandingLine> standing = standingLines(text, format);
  if (standing.isEmpty()) return locate(encoder, text);
  // A kept line is written as its own bytes, whatever its characters: only the other lines count.
  QString others;
  qsizetype from = 0;
  for (const StandingLine& line : standing) {
    others += QStringView(text).sliced(from, line.from - from);
    from = line.to;
  }
  others += QStringView(text).sliced(from);
  return locate(encoder, others);
}

std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format) {
  QStringEncoder encoder(format.encoding.constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return std::nullopt;
  QByteArray bytes = format.bom ? encoder.encode(u"\uFEFF") : QByteArray();
  const QList<StandingLine> standing = standingLines(text, format);
  if (standing.isEmpty()) {
    bytes += encoder.encode(putLineEnds(text, format));
  } else {
    // Line ends go in the text as a whole, since the format counts lines over all of it. A kept
    // line lies there as far on as the CRLFs before it, each one character longer than its "\n".
    const QString withEnds = putLineEnds(text, format);
    using LineEnd = TextFileFormat::LineEnd;
    auto other = format.otherLineEnds.cbegin();
    qsizetype othersBefore = 0, crlfOthersBefore = 0, from = 0;
    for (const StandingLine& kept : standing) {
      for (; other != format.otherLineEnds.cend() && other->line < kept.kept->line; ++other) {
        if (other->end == format.lineEnd) continue;
        ++othersBefore;
        crlfOthersBefore += other->end == LineEnd::CRLF;
      }
      const qsizetype crlfs =
          format.lineEnd == LineEnd::CRLF ? kept.kept->line - othersBefore : crlfOthersBefore;
      bytes += encoder.encode(QStringView(withEnds).sliced(from, kept.from + crlfs - from));
      bytes += kept.kept->bytes;
      from = kept.to + crlfs;
    }
    bytes += encoder.encode(QStringView(withEnds).sliced(from));
  }
  // A lone surrogate (only a UTF-16 file can bring one) becomes U+FFFD in the other Unicode
  // encodings; every other failure is a character the encoding has no bytes for.
  if (encoder.hasError() && !isUnicode(format.encoding)) return std::nullopt;
  return bytes;
}

}  // namespace tavelin::formats
