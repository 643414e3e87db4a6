// A snapshot file must bring back exactly what was kept, and a file cut short by a crash or
// damaged on disk must be refused rather than offered as someone's text.
#include <gtest/gtest.h>

#include "QtPrinting.h"
#include "formats/PaneSnapshot.h"

using namespace Qt::StringLiterals;
using tavelin::formats::PaneSnapshot;
using tavelin::formats::TextFileFormat;

namespace {

PaneSnapshot boundGbkPage() {
  PaneSnapshot s;
  s.text = u"<meta charset=\"gbk\">\n<p>你好\u2028世界</p>\r\n"_s;
  s.file = u"/home/用户/站点/index.html"_s;
  s.hasFile = true;
  s.format.encoding = "GB18030";
  s.format.lineEnd = TextFileFormat::LineEnd::CRLF;
  return s;
}

TEST(SnapshotFile, keepsEveryFieldThroughBytes) {
  struct Case {
    const char* name;
    PaneSnapshot snapshot;
  };
  PaneSnapshot untitledEmpty;
  PaneSnapshot oddText;
  oddText.text = u"line\nwith NUL \0 and\r\nfield-like text 99\ntext 3\n"_s;
  oddText.text += QChar(u'\0');
  oddText.file = u"/tmp/name with\nnewline and 空格.css"_s;
  oddText.hasFile = true;
  oddText.format.bom = true;
  oddText.format.lineEnd = TextFileFormat::LineEnd::CR;
  const Case cases[] = {
      {"nominal: a bound page in GB18030 with CRLF", boundGbkPage()},
      {"boundary: an untitled empty pane", untitledEmpty},
      {"robustness: text and path that look like the file's own fields", oddText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto back = PaneSnapshot::fromBytes(c.snapshot.toBytes());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, c.snapshot.text);
    EXPECT_EQ(back->file, c.snapshot.file);
    EXPECT_EQ(back->hasFile, c.snapshot.hasFile);
    EXPECT_TRUE(back->format == c.snapshot.format);
  }
}

TEST(SnapshotFile, refusesEveryCutShortFile) {
  // Whatever byte a write stopped at, what is left is not mistaken for a whole snapshot.
  const QByteArray bytes = boundGbkPage().toBytes();
  for (qsizetype length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(PaneSnapshot::fromBytes(bytes.left(length)).has_value()) << "cut at " << length;
}

TEST(SnapshotFile, refusesDamagedFiles) {
  const QByteArray good = boundGbkPage().toBytes();
  QByteArray badUtf8 = good;
  badUtf8[badUtf8.lastIndexOf("</p>") - 1] = char(0xFF);
  QByteArray badFlag = good;
  badFlag.replace("has-file 1\n1\n", "has-file 1\n2\n");
  QByteArray badFormat = good;
  badFormat.replace("\"lineEnd\":\"CRLF\"", "\"lineEnd\":\"XXXX\"");
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"robustness: another program's file", "<html>\n" + good},
      {"robustness: bytes after the text", good + "x"},
      {"robustness: text that is not UTF-8", badUtf8},
      {"robustness: a has-file flag that is neither 0 nor 1", badFlag},
      {"robustness: a format its reader refuses", badFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.bytes, good);
    EXPECT_FALSE(PaneSnapshot::fromBytes(c.bytes).has_value());
  }
}

}  // namespace
