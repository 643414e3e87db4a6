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

}  // namespace

std::optional<Unencodable> firstUnencodable(const QString& text, const TextFileFormat& format) {
  if (isUnicode(format.encoding)) return std::nullopt;
  Encoder encoder(format.encoding);
  if (!encoder.isValid() || !encoder.fails(text)) return std::nullopt;
  return locate(encoder, text);
}

std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format) {
  QStringEncoder encoder(format.encoding.constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return std::nullopt;
  QByteArray bytes = format.bom ? encoder.encode(u"\uFEFF") : QByteArray();
  bytes += encoder.encode(putLineEnds(text, format));
  // A lone surrogate (only a UTF-16 file can bring one) becomes U+FFFD in the other Unicode
  // encodings; every other failure is a character the encoding has no bytes for.
  if (encoder.hasError() && !isUnicode(format.encoding)) return std::nullopt;
  return bytes;
}

}  // namespace tavelin::formats
