#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace tavelin::formats {

// What one reading of a file's bytes looks like, for choosing between readings when the detector
// has too little text to be sure: a wrong reading of a few words gives words no language writes.

// The words of a reading in a single-byte encoding. CJK characters count as no word: those
// languages put no spaces between words, so only the other scripts' words are judged.
struct WordEvidence {
  // Words with letters beyond ASCII, each in one script and cased as words are (lower case, upper
  // case, or a capital first), that join ASCII letters to those, as "Größe" does, and are not all
  // capitals.
  qsizetype accentedLatinWords = 0;
  // What text hardly holds: a word of two scripts or in mixed case, a long Latin word without an
  // ASCII letter, a control, private-use or unassigned character beyond ASCII, a symbol between
  // two letters.
  qsizetype oddities = 0;
  // Characters no text holds, ASCII's controls too: controls, private-use and unassigned ones.
  qsizetype strays = 0;
};
WordEvidence weighWords(QStringView text);

// The bytes read as GBK: whether every byte above ASCII pairs into a character (not into the
// rows left to the user), and how those characters sit.
struct GbkEvidence {
  bool valid = false;
  qsizetype characters = 0;
  // Characters short Chinese texts hardly use, and Latin or Cyrillic letters paired up often give:
  // GB2312's second level of hanzi.
  qsizetype rare = 0;
  // Characters with ASCII letters on two of three places (right before, as the trail byte, right
  // after), as an accented letter inside a Latin word gives.
  qsizetype insideLatinWords = 0;
};
GbkEvidence weighGbk(QByteArrayView bytes);

// Whether the bytes read as UTF-16 in this byte order give text: every code unit a character
// that text holds (no NUL, no lone surrogate, no control, format or private-use character, nothing
// unassigned), and the letters beyond ASCII in one writing system.
bool readsAsUtf16(QByteArrayView bytes, bool littleEndian);

}  // namespace tavelin::formats
