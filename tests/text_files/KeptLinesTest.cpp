// What Open keeps of bytes its text does not encode back to, line by line, and where it cannot:
// the first line Save would change, which the user is told about and asked before.
#include <gtest/gtest.h>

#include "QtPrinting.h"
#include "formats/KeptBytes.h"
#include "formats/TextFileEncoder.h"

namespace {

using namespace Qt::StringLiterals;
using tavelin::formats::TextFileFormat;

struct Case {
  const char* name;
  const char* encoding;
  QByteArray bytes;
  QString text;  // as the bytes read
  QList<qsizetype> keptLines;
  qsizetype changesFromLine;
};

TEST(KeptLines, keepTheLinesThatDoNotEncodeBackOrNameWhereSaveChangesTheFile) {
  const Case cases[] = {
      {"nominal: bytes that encode back keep nothing",
       "Shift_JIS",
       "a\n\x81\xE6\nc",
       u"a\n∵\nc"_s,
       {},
       0},
      {"nominal: the line with another form of a character",
       "Shift_JIS",
       "a\n\x87\x9A\nc\n\x87\x9A",
       u"a\n∵\nc\n∵"_s,
       {1, 3},
       0},
      {"robustness: text the encoding cannot write whole",
       "Shift_JIS",
       "a\n\xA0\nc",
       u"a\n\u20AC\nc"_s,
       {1},
       0},
      // UTF-7 writes a line feed inside its Base64, so lines of text are not lines of bytes.
      {"robustness: lines of text that are not lines of bytes",
       "UTF-7",
       "a\n+AAo-b\nc",
       u"a\n\nb\nc"_s,
       {},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFileFormat format;
    format.encoding = c.encoding;
    tavelin::formats::keepBytesThatDoNotRoundTrip(c.bytes, c.text, format);
    QList<qsizetype> kept;
    for (const auto& line : format.keptLines) kept.append(line.line);
    EXPECT_EQ(kept, c.keptLines);
    EXPECT_EQ(format.changesFromLine, c.changesFromLine);
    if (c.changesFromLine == 0) {
      EXPECT_EQ(tavelin::formats::encodeTextFile(c.text, format), c.bytes);
    }
  }
}

}  // namespace
