#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "TextFileFormat.h"

namespace tavelin::formats {

// A character that the file's encoding has no bytes for, and the line it is on (from 1).
struct Unencodable {
  QString character;  // one code point
  qsizetype line;
};

// Whether the format's encoding has bytes for every character, as UTF-8, UTF-16 and UTF-32 do:
// then no text needs to be searched for one it cannot hold.
bool holdsEveryCharacter(const TextFileFormat& format);

// The first character of the text that the format's encoding cannot hold; nothing when it holds
// them all, as UTF-8, UTF-16 and UTF-32 do, or when the toolkit does not know the encoding.
std::optional<Unencodable> firstUnencodable(const QString& text, const TextFileFormat& format);

// The bytes of a file holding the text in the format: its encoding, BOM and line ends. Nothing
// when the encoding cannot hold a character of it (see firstUnencodable), or is not known: no
// character is ever written as a stand-in such as '?'.
std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format);

}  // namespace tavelin::formats
