#include "TextFileFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tavelin::formats {
namespace {

constexpr const char* kLineEnds[] = {"LF", "CRLF", "CR"};

}  // namespace

QByteArray TextFileFormat::toBytes() const {
  QJsonObject json;
  json[u"encoding"_s] = QString::fromLatin1(encoding);
  json[u"bom"_s] = bom;
  json[u"lineEnd"_s] = QString::fromLatin1(kLineEnds[int(lineEnd)]);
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
  const QString lineEnd = json[u"lineEnd"_s].toString();
  bool known = false;
  for (int i = 0; i < 3; ++i)
    if (lineEnd == QLatin1StringView(kLineEnds[i])) {
      format.lineEnd = LineEnd(i);
      known = true;
    }
  if (!known) return std::nullopt;
  return format;
}

}  // namespace tavelin::formats
