#include "TextFileFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

}  // namespace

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
  return format;
}

}  // namespace tavelin::formats
