/*
 * Reads UTF-32 four bytes at a time; each unit that is no code point, and any cut-off tail,
 * becomes one U+FFFD whose bytes count as unreadable.
 */
#include "Utf32.h"

#include <QtEndian>

namespace tavelin::formats {

Utf32Text decodeUtf32(QByteArrayView bytes, bool bigEndian) {
  Utf32Text decoded;
  decoded.text.reserve(bytes.size() / 4);
  qsizetype at = 0;
  for (; at + 4 <= bytes.size(); at += 4) {
    const char* unit = bytes.data() + at;
    const char32_t value =
        bigEndian ? qFromBigEndian<quint32>(unit) : qFromLittleEndian<quint32>(unit);
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      decoded.text += QChar::ReplacementCharacter;
      decoded.unreadableBytes += 4;
      continue;
    }
    // A code point above U+FFFF becomes a surrogate pair, two QChars.
    for (const char16_t half : QChar::fromUcs4(value)) decoded.text += QChar(half);
  }
  // A tail of one to three bytes (7 bytes leave 3) yields one U+FFFD and adds those bytes.
  if (at < bytes.size()) {
    decoded.text += QChar::ReplacementCharacter;
    decoded.unreadableBytes += bytes.size() - at;
  }
  return decoded;
}

}  // namespace tavelin::formats
