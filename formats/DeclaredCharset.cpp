#include "DeclaredCharset.h"

#include <QList>

namespace tavelin::formats {
namespace {

constexpr qsizetype kHtmlPrescan = 1024;

bool endsWithAny(QStringView fileName, std::initializer_list<const char16_t*> suffixes) {
  for (const char16_t* suffix : suffixes)
    if (fileName.endsWith(QStringView(suffix), Qt::CaseInsensitive)) return true;
  return false;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The label in a Content-Type value: after "charset", an equals sign, a quoted label or one that
// ends at a blank or a semicolon.
QByteArray charsetInContent(QByteArrayView content) {
  for (qsizetype at = content.indexOf("charset"); at >= 0;
       at = content.indexOf("charset", at + 1)) {
    qsizetype i = at + 7;
    while (i < content.size() && isSpace(content[i])) ++i;
    if (i >= content.size() || content[i] != '=') continue;
    ++i;
    while (i < content.size() && isSpace(content[i])) ++i;
    if (i >= content.size()) return {};
    if (content[i] == '"' || content[i] == '\'') {
      const qsizetype close = content.indexOf(content[i], i + 1);
      if (close < 0) return {};
      return content.sliced(i + 1, close - i - 1).toByteArray().trimmed();
    }
    qsizetype end = i;
    while (end < content.size() && !isSpace(content[end]) && content[end] != ';') ++end;
    return content.sliced(i, end - i).toByteArray();
  }
  return {};
}

struct Attribute {
  QByteArrayView name, value;
};

// The attribute at `i` in a lower-cased tag, as a browser's prescan reads it; `i` moves past it.
// Empty at the tag's end.
Attribute nextAttribute(QByteArrayView tag, qsizetype& i) {
  while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/')) ++i;
  const qsizetype nameStart = i;
  while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '/' && tag[i] != '>' &&
         (tag[i] != '=' || i == nameStart))
    ++i;
  Attribute attribute{tag.sliced(nameStart, i - nameStart), {}};
  while (i < tag.size() && isSpace(tag[i])) ++i;
  if (i >= tag.size() || tag[i] != '=') return attribute;
  ++i;
  while (i < tag.size() && isSpace(tag[i])) ++i;
  if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
    const char quote = tag[i++];
    const qsizetype close = tag.indexOf(quote, i);
    const qsizetype end = close < 0 ? tag.size() : close;
    attribute.value = tag.sliced(i, end - i);
    i = end + 1;
    return attribute;
  }
  const qsizetype valueStart = i;
  while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '>') ++i;
  attribute.value = tag.sliced(valueStart, i - valueStart);
  return attribute;
}

// The label a <meta> tag declares, as browsers take it: its charset attribute, or the charset in
// its content attribute when http-equiv says the content is the Content-Type.
QByteArray charsetInMeta(QByteArrayView tag) {
  QByteArray charset;
  bool fromContent = false, contentType = false;
  QList<QByteArrayView> seen;
  for (qsizetype i = 0; i < tag.size();) {
    const Attribute attribute = nextAttribute(tag, i);
    if (attribute.name.isEmpty()) break;
    if (seen.contains(attribute.name)) continue;  // the first of a repeated attribute counts
    seen.append(attribute.name);
    if (attribute.name == "http-equiv") {
      contentType = attribute.value == "content-type";
    } else if (attribute.name == "charset") {
      charset = attribute.value.toByteArray().trimmed();
      fromContent = false;
    } else if (attribute.name == "content" && charset.isEmpty()) {
      charset = charsetInContent(attribute.value);
      fromContent = !charset.isEmpty();
    }
  }
  if (fromContent && !contentType) return {};
  return charset;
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
      const QByteArrayView tag = head.sliced(i + 5, (close < 0 ? head.size() : close) - i - 5);
      if (QByteArray label = charsetInMeta(tag); !label.isEmpty()) return label;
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
