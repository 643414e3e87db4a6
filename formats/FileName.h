#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tavelin::formats {

// File names are bytes on Linux and need not be UTF-8. The toolkit's own conversions put U+FFFD
// in place of bytes that are not, which names another file or none, and its folder listings leave
// such names out. These conversions keep every byte: a byte that is no part of valid UTF-8 stands
// in the text as the lone surrogate U+DC80 to U+DCFF, which no valid UTF-8 decodes to, so that a
// name turns into text and back into the very same bytes.
QString nameFromNative(QByteArrayView bytes);
QByteArray nativeName(const QString& name);

// The name made absolute against the current folder, with "." and ".." taken out; its bytes
// stay as they are.
QString absoluteName(const QString& name);

// The name as the user reads it: each byte that is not text shows as U+FFFD.
QString shownName(const QString& name);

}  // namespace tavelin::formats
