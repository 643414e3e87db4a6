#include "TextFileFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tavelin::formats {
namespace {

constexpr const char* kLineEnds[] = {"LF", "CRLF", "CR"};
constexpr double kMostLines =
    9007199254740992.0;  // 2^53, the first integer after which doubles skip some

QString nameOf(TextFileFormat::LineEnd end) { return QString::fromLatin1(kLineEnds[int(end)]); }

std::optional<TextFileFormat::LineEnd> lineEndNamed(const QString& name) {
  for (int i = 0; i < 3; ++i)
    if (name == QLatin1StringView(kLineEnds[i])) return TextFileFormat::LineEnd(i);
  return std::nullopt;
}

// A whole line number as JSON holds it: a double, taken only where it is exact and in range.
std::optional<qsizetype> wholeLine(const QJsonValue& value) {
  const double number = value.toDouble(-1);
  if (!(number >= 0 && number <= double(1LL << 53)) || number != double(qint64(number)))
    return std::nullopt;
  return qsizetype(number);
}

// A kept line's text exactly, as Base64 of its UTF-16 code units (little-endian): JSON's own
// strings would lose a lone surrogate of a broken UTF-16 file, and the toolkit's reader drops a
// U+FEFF that starts a string.
QString textField(const QString& text) {
  QByteArray units(text.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    qToLittleEndian(text[i].unicode(), units.data() + 2 * i);
  return QString::fromLatin1(units.toBase64());
}

std::optional<QString> textFrom(const QJsonValue& value) {
  const auto units = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
  if (!value.isString() || !units || (*units).size() % 2 != 0) return std::nullopt;
  const QByteArray& data = *units;
  QString text(data.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(qFromLittleEndian<char16_t>(data.constData() + 2 * i));
  return text;
}

// Kept lines as toBytes writes them: each once, ascending, text and bytes in Base64.
std::optional<QList<TextFileFormat::KeptLine>> keptLinesFrom(const QJsonValue& json) {
  QList<TextFileFormat::KeptLine> kept;
  if (json.isUndefined()) return kept;
  if (!json.isArray()) return std::nullopt;
  for (const QJsonValue& value : json.toArray()) {
    const QJsonArray fields = value.toArray();
    const auto line = wholeLine(fields.at(0));
    const auto text = textFrom(fields.at(1));
    const auto bytes = QByteArray::fromBase64Encoding(fields.at(2).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (fields.size() != 3 || !line || (!kept.isEmpty() && *line <= kept.last().line) || !text ||
        !fields.at(2).isString() || !bytes)
      return std::nullopt;
    kept.append({*line, *text, *bytes});
  }
  return kept;
}

}  // namespace

TextFileFormat TextFileFormat::inEncoding(const QByteArray& otherEncoding, bool withBom) const {
  TextFileFormat format = *this;
  format.encoding = otherEncoding;
  format.bom = withBom;
  format.keptLines.clear();
  format.changesFromLine = 0;
  return format;
}

QByteArray TextFileFormat::toBytes() const {
  QJsonObject json;
  json[u"encoding"_s] = QString::fromLatin1(encoding);
  json[u"bom"_s] = bom;
  json[u"lineEnd"_s] = nameOf(lineEnd);
  if (!otherLineEnds.isEmpty()) {
    QJsonArray others;
    for (const OtherLineEnd& other : otherLineEnds)
      others.append(QJsonArray{double(other.line), nameOf(other.end)});
    json[u"otherLineEnds"_s] = others;
  }
  if (!keptLines.isEmpty()) {
    QJsonArray kept;
    for (const KeptLine& line : keptLines)
      kept.append(QJsonArray{double(line.line), textField(line.text),
                             QString::fromLatin1(line.bytes.toBase64())});
    json[u"keptLines"_s] = kept;
  }
  if (changesFromLine > 0) json[u"changesFromLine"_s] = double(changesFromLine);
  return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<TextFileFormat> TextFileFormat::fromBytes(QByteArrayView bytes) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject json = document.object();
  TextFileFormat format;
  const QString encoding = json[u"encoding"_s].toString();
  if (encoding.isEmpty()) return std::nullopt;
  format.encoding = encoding.toLatin1();
  format.bom = json[u"bom"_s].toBool();
  const auto lineEnd = lineEndNamed(json[u"lineEnd"_s].toString());
  if (!lineEnd) return std::nullopt;
  format.lineEnd = *lineEnd;
  // Each listed line once, in order, and only with an end that differs from the usual one: what
  // toBytes writes, so that a damaged list is refused rather than applied to the wrong lines.
  qsizetype previous = -1;
  for (const QJsonValue& value : json[u"otherLineEnds"_s].toArray()) {
    const QJsonArray pair = value.toArray();
    const double line = pair.at(0).toDouble(-1);
    const auto end = lineEndNamed(pair.at(1).toString());
    // The range is checked before the conversion: a number beyond what the type holds has no
    // conversion at all. No text has as many lines as a double counts exactly.
    if (pair.size() != 2 || !(line > double(previous) && line < kMostLines) ||
        line != std::floor(line) || !end || *end == format.lineEnd)
      return std::nullopt;
    previous = qsizetype(line);
    format.otherLineEnds.append({previous, *end});
  }
  auto kept = keptLinesFrom(json[u"keptLines"_s]);
  if (!kept) return std::nullopt;
  format.keptLines = std::move(*kept);
  if (json.contains(u"changesFromLine"_s)) {
    const auto line = wholeLine(json[u"changesFromLine"_s]);
    if (!line || *line == 0) return std::nullopt;
    format.changesFromLine = *line;
  }
  return format;
}

}  // namespace tavelin::formats
