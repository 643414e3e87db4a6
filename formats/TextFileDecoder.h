#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

#include "TextFileFormat.h"

namespace tavelin::formats {

struct DecodedText {
  QString text;  // every line end as "\n"; format says what each was
  TextFileFormat format;
  // Bytes that are no character of the file's Unicode encoding (broken UTF-8, a UTF-32 unit beyond
  // Unicode, half a UTF-16 unit at the end): each reads as U+FFFD. Save keeps them in the lines
  // nobody edited (the format's kept lines), and writes U+FFFD in a line that was.
  qsizetype unreadableBytes = 0;
};

// Decodes a file's bytes and tells how to write them back. The encoding is, in this order: the
// one its BOM names; UTF-16 without a BOM, told by its zero bytes; the charset an HTML or CSS
// file declares (see declaredCharset), when browsers know it and the bytes are valid in it; UTF-8
// when they are valid UTF-8, or nearly so (a few stray bytes among many UTF-8 characters); UTF-16
// told by its code units, when no legacy reading gives text; else the legacy reading: the
// detector's guess, or for a few words GBK or windows-1252 where theirs give words and the
// guess's does not, and windows-1252, which reads any byte and writes it back unchanged, when
// nothing else reads them. Returns nothing for content that is not text: NUL bytes outside
// UTF-16 and UTF-32.
// Where the text does not encode back to the very bytes read, the format keeps those bytes or
// names the first line Save would change (see keepBytesThatDoNotRoundTrip).
std::optional<DecodedText> decodeTextFile(QByteArrayView bytes, QStringView fileName = {});

}  // namespace tavelin::formats
