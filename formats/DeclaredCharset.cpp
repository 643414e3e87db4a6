#include "DeclaredCharset.h"

namespace tavelin::formats {
namespace {

constexpr qsizetype kHtmlPrescan = 1024;

bool endsWithAny(QStringView fileName, std::initializer_list<const char16_t*> suffixes) {
  for (const char16_t* suffix : suffixes)
    if (fileName.endsWith(QStringView(suffix), Qt::CaseInsensitive)) return true;
  return false;
}

bool isLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
         c == ':';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Within one tag, lower-cased: the label after "charset", an equals sign and an optional quote.
QByteArray charsetIn(QByteArrayView tag) {
  for (qsizetype at = tag.indexOf("charset"); at >= 0; at = tag.indexOf("charset", at + 1)) {
    qsizetype i = at + 7;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) ++i;
    const qsizetype start = i;
    while (i < tag.size() && isLabelCharacter(tag[i])) ++i;
    if (i > start) return tag.sliced(start, i - start).toByteArray();
  }
  return {};
}

QByteArray htmlCharset(QByteArrayView bytes) {
  const QByteArray lowered = bytes.first(qMin(bytes.size(), kHtmlPrescan)).toByteArray().toLower();
  const QByteArrayView head(lowered);
  for (qsizetype i = 0; i < head.size();) {
    if (head.sliced(i).startsWith("<!--")) {
      const qsizetype close = head.indexOf("-->", i + 4);
      if (close < 0) break;
      i = close + 3;
      continue;
    }
    if (head.sliced(i).startsWith("<meta") && i + 5 < head.size() &&
        (isSpace(head[i + 5]) || head[i + 5] == '/')) {
      const qsizetype close = head.indexOf('>', i);
      const QByteArrayView tag = head.sliced(i, (close < 0 ? head.size() : close) - i);
      if (QByteArray label = charsetIn(tag); !label.isEmpty()) return label;
      if (close < 0) break;
      i = close + 1;
      continue;
    }
    ++i;
  }
  return {};
}

QByteArray cssCharset(QByteArrayView bytes) {
  // The rule counts only written exactly so, at the first byte.
  constexpr QByteArrayView kStart = "@charset \"";
  if (!bytes.startsWith(kStart)) return {};
  const qsizetype close = bytes.indexOf("\";", kStart.size());
  if (close < 0 || close - kStart.size() > 64) return {};
  return bytes.sliced(kStart.size(), close - kStart.size()).toByteArray().toLower();
}

}  // namespace

QByteArray declaredCharset(QByteArrayView bytes, QStringView fileName) {
  if (endsWithAny(fileName, {u".html", u".htm", u".xhtml", u".shtml"})) return htmlCharset(bytes);
  if (endsWithAny(fileName, {u".css"})) return cssCharset(bytes);
  return {};
}

}  // namespace tavelin::formats
