/*
 * Converts file names between raw bytes and QString without losing any byte. Valid UTF-8 sequences
 * decode normally, and every other byte becomes one lone surrogate in U+DC80..U+DCFF, which
 * nativeName turns back into that same byte. absoluteName builds on this to keep a non-UTF-8
 * current folder intact, and shownName replaces those surrogates for display only.
 */
#include "FileName.h"

#include <unistd.h>

#include <QDir>
#include <memory>

namespace tavelin::formats {
namespace {

constexpr char16_t kFirstByteStandIn = 0xDC80;
constexpr char16_t kLastByteStandIn = 0xDCFF;

bool standsForAByte(char16_t unit) { return unit >= kFirstByteStandIn && unit <= kLastByteStandIn; }

// The length of the valid UTF-8 sequence at p, or 0. Overlong forms, surrogates and code points
// above U+10FFFF are not valid.
int validSequence(const uchar* p, const uchar* end) {
  const uchar lead = *p;
  if (lead < 0x80) return 1;
  int length;
  char32_t lowest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  if (end - p < length) return 0;
  // The lead byte keeps 7 minus length of its bits: 0x1F for two bytes, 0x0F for three and 0x07
  // for four.
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  // This rejects, for example, E0 80 80 (code 0, below 0x800), ED A0 80 (U+D800) and F4 90 80 80
  // (0x110000).
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

QString nameFromNative(QByteArrayView bytes) {
  QString name;
  name.reserve(bytes.size());
  const auto* p = reinterpret_cast<const uchar*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const int length = validSequence(p, end);
    if (length == 0) {
      // Only bytes 0x80 and up reach here, since lower ones are always valid, so a lone 0xE9
      // becomes U+DCE9.
      name += QChar(char16_t(0xDC00 + *p));
      ++p;
    } else {
      name += QString::fromUtf8(reinterpret_cast<const char*>(p), length);
      p += length;
    }
  }
  return name;
}

QByteArray nativeName(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  qsizetype start = 0;  // of the text not yet converted
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t unit = name.at(i).unicode();
    // A low surrogate right after a high one is half of a real character decoded from valid UTF-8,
    // not a carried byte, so it is left for toUtf8 to convert.
    const bool pairsWithThePrevious = i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode());
    if (!standsForAByte(unit) || pairsWithThePrevious) continue;
    bytes += QStringView(name).sliced(start, i - start).toUtf8();
    bytes += char(unit - 0xDC00);
    start = i + 1;
  }
  bytes += QStringView(name).sliced(start).toUtf8();
  return bytes;
}

QString absoluteName(const QString& name) {
  if (name.startsWith(u'/')) return QDir::cleanPath(name);
  // getcwd with a null buffer allocates the path, which the unique_ptr frees. Its raw bytes go
  // through nameFromNative so a non-UTF-8 folder survives, and QDir::currentPath is used only if
  // getcwd fails.
  const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
  const QString folder = here ? nameFromNative(here.get()) : QDir::currentPath();
  return QDir::cleanPath(folder + u'/' + name);
}

QString shownName(const QString& name) {
  QString shown = name;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const bool pairsWithThePrevious = i > 0 && QChar::isHighSurrogate(shown.at(i - 1).unicode());
    if (standsForAByte(shown.at(i).unicode()) && !pairsWithThePrevious)
      shown[i] = QChar::ReplacementCharacter;
  }
  return shown;
}

}  // namespace tavelin::formats
