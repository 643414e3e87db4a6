#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavelin::formats {

struct Utf32Text {
  QString text;
  qsizetype unreadableBytes = 0;
};

// UTF-32 read unit by unit. A unit that is no character (above U+10FFFF, or a surrogate) and a
// cut-off last unit read as U+FFFD and count as unreadable, as broken bytes of UTF-8 do: the
// toolkit's converter makes two lone surrogates of a unit above U+10FFFF, which no other encoding
// could write.
Utf32Text decodeUtf32(QByteArrayView bytes, bool bigEndian);

}  // namespace tavelin::formats
