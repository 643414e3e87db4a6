#pragma once

#include <QByteArrayView>
#include <QString>

#include "TextFileFormat.h"

namespace tavelin::formats {

// Makes the format of decoded text give back the file's very bytes. A line whose text the
// encoding writes back otherwise (a character with two byte forms, bytes read as U+FFFD) is kept
// with its bytes. Where lines cannot be matched to bytes, as in an encoding that carries a state
// from line to line, the format instead names the first line Save will write differently.
void keepBytesThatDoNotRoundTrip(QByteArrayView fileBytes, const QString& text,
                                 TextFileFormat& format);

}  // namespace tavelin::formats
