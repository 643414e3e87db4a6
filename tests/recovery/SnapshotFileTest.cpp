// A snapshot file must bring back exactly what was kept, and a file cut short by a crash or
// damaged on disk must be refused rather than offered as someone's text.
#include <gtest/gtest.h>

#include <limits>

#include "QtPrinting.h"
#include "formats/FileName.h"
#include "formats/PaneSnapshot.h"

using namespace Qt::StringLiterals;
using tavelin::formats::FileStamp;
using tavelin::formats::PaneSnapshot;
using tavelin::formats::TextFileFormat;

namespace {

// Every field differs from its default, so a field the round trip drops shows up as a difference.
// refusesDamagedFiles edits these bytes by searching for "</p>", "has-file 1\n1\n", the CRLF line
// end, "snapshot 3\n" and "unsaved 1\n1\n", so changing this page can make those edits find
// nothing.
PaneSnapshot boundGbkPage() {
  PaneSnapshot s;
  // The text carries its own U+2028 and CRLF, and they must come back exactly as typed, whatever
  // line end the format names.
  s.text = u"<meta charset=\"gbk\">\n<p>你好\u2028世界</p>\r\n"_s;
  s.file = u"/home/用户/站点/index.html"_s;
  s.hasFile = true;
  s.format.encoding = "GB18030";
  s.format.lineEnd = TextFileFormat::LineEnd::CRLF;
  // The fourth number is above the largest qint64, so it only fits the unsigned type.
  s.stamp = FileStamp{2048, 1765432100123456789, 1765432200987654321, 0xFEDCBA9876543210u,
                      1765432150000000001};
  return s;
}

// Each case goes through toBytes and back through fromBytes and is compared field by field. The
// file is compared after nativeName, so oddName's name is judged in that form and not as a
// QString.
TEST(SnapshotFile, keepsEveryFieldThroughBytes) {
  struct Case {
    const char* name;
    PaneSnapshot snapshot;
  };
  // Left default-constructed: no text, no file, no stamp.
  PaneSnapshot untitledEmpty;
  PaneSnapshot oddText;
  // The _s literal keeps the NUL inside it. Lines such as "text 3" look like field headings, so
  // only the counted lengths, not the look of the bytes, can tell where a field ends.
  oddText.text = u"line\nwith NUL \0 and\r\nfield-like text 99\ntext 3\n"_s;
  // A NUL as the very last character, right before the newline that closes the text field.
  oddText.text += QChar(u'\0');
  // Each field value is followed by '\n', so the newline inside this name must be carried by its
  // length alone.
  oddText.file = u"/tmp/name with\nnewline and 空格.css"_s;
  oddText.hasFile = true;
  oddText.format.bom = true;
  oddText.format.lineEnd = TextFileFormat::LineEnd::CR;
  PaneSnapshot oddName = boundGbkPage();
  // Bytes that are not UTF-8, so the name only survives if it is written back in its native form.
  oddName.file = tavelin::formats::nameFromNative("/tmp/bad\xff\xfe.html");
  PaneSnapshot savedPane = boundGbkPage();
  // Empty and not unsaved: only the binding, format and stamp are kept.
  savedPane.text.clear();
  savedPane.unsaved = false;
  // Bytes kept for lines whose text does not encode back to them, with texts that JSON strings do
  // not carry whole: a lone surrogate of a broken UTF-16 file, a U+FEFF at the start.
  PaneSnapshot keptBytes = boundGbkPage();
  keptBytes.text = u"\uFEFFtwo marks\n? and ∵\n"_s;
  keptBytes.format.encoding = "UTF-16LE";
  keptBytes.format.bom = true;
  // Each kept line is a line number, its text and its bytes, in rising line order;
  // refusesDamagedFiles shows that a list out of order is refused.
  keptBytes.format.keptLines = {{1, u"\xDC00 and ∵"_s, QByteArray("\x00\xDC \x00", 4)},
                                {2, u"\uFEFF\uFFFD"_s, "Z"}};
  // The text has two lines, so 7 lies past its end; the round trip still carries the number
  // unchanged.
  keptBytes.format.changesFromLine = 7;
  PaneSnapshot extremeStamp = boundGbkPage();
  // Only four numbers are given: size 0, a time of -1, the largest qint64 and the largest quint64.
  extremeStamp.stamp =
      FileStamp{0, -1, std::numeric_limits<qint64>::max(), std::numeric_limits<quint64>::max()};
  const Case cases[] = {
      {"nominal: a bound page in GB18030 with CRLF", boundGbkPage()},
      {"boundary: an untitled empty pane", untitledEmpty},
      {"nominal: a saved pane's binding alone", savedPane},
      {"boundary: a file whose name is not UTF-8", oddName},
      {"robustness: text and path that look like the file's own fields", oddText},
      {"boundary: an empty file stamped before 1970, with the largest time and hash", extremeStamp},
      {"nominal: kept bytes, a U+FEFF that starts the text, a line Save changes", keptBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto back = PaneSnapshot::fromBytes(c.snapshot.toBytes());
    // Stops the case before the lines below dereference an empty optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, c.snapshot.text);
    EXPECT_EQ(tavelin::formats::nativeName(back->file),
              tavelin::formats::nativeName(c.snapshot.file));
    EXPECT_EQ(back->hasFile, c.snapshot.hasFile);
    EXPECT_TRUE(back->format == c.snapshot.format);
    EXPECT_TRUE(back->stamp == c.snapshot.stamp);
    EXPECT_EQ(back->unsaved, c.snapshot.unsaved);
  }
}

// Version 2 wrote file, has-file, stamp, format and text, each as "name length\n" then the value
// and '\n'. Its stamp "3 4 5 6" is 7 bytes long and holds four numbers.
TEST(SnapshotFile, readsWhatTheVersionWithoutTheUnsavedFlagLeftBehind) {
  // Every snapshot of that version held unsaved text; its stamps had no change time.
  const QByteArray format = R"({"bom":false,"encoding":"UTF-8","lineEnd":"LF"})";
  // The format's length is counted, not written out, so the heading always matches the JSON.
  const QByteArray bytes =
      "Tavelin pane snapshot 2\nfile 6\n/a.css\nhas-file 1\n1\nstamp 7\n3 4 5 6"
      "\nformat " +
      QByteArray::number(format.size()) + "\n" + format + "\ntext 4\np {}\n";
  const auto back = PaneSnapshot::fromBytes(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->unsaved);
  EXPECT_EQ(back->text, u"p {}"_s);
  // The fifth number, which version 2 never wrote, is read as 0.
  EXPECT_TRUE(back->stamp == (FileStamp{3, 4, 5, 6, 0}));
}

// Version 1 had neither a stamp field nor an unsaved field.
TEST(SnapshotFile, readsWhatTheVersionWithoutStampsLeftBehind) {
  // A snapshot written before stamps were kept, byte for byte as that version wrote it: still
  // offered, without a stamp.
  const QByteArray format = R"({"bom":false,"encoding":"GB18030","lineEnd":"CRLF"})";
  // Lengths count UTF-8 bytes, not characters: "<p>你好</p>\n" is 10 characters but 3 + 6 + 4 + 1 =
  // 14 bytes.
  const QByteArray text = u"<p>你好</p>\n"_s.toUtf8();
  const QByteArray file = "/home/u/index.html";
  const QByteArray bytes = "Tavelin pane snapshot 1\nfile " + QByteArray::number(file.size()) +
                           "\n" + file + "\nhas-file 1\n1\nformat " +
                           QByteArray::number(format.size()) + "\n" + format + "\ntext " +
                           QByteArray::number(text.size()) + "\n" + text + "\n";
  const auto back = PaneSnapshot::fromBytes(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->text, u"<p>你好</p>\n"_s);
  EXPECT_EQ(back->file, u"/home/u/index.html"_s);
  EXPECT_TRUE(back->hasFile);
  EXPECT_EQ(back->format.encoding, "GB18030");
  EXPECT_FALSE(back->stamp.has_value());
}

// Lengths run from 0 up to size - 1, so the last cut drops only the final newline, and that too
// must be refused.
TEST(SnapshotFile, refusesEveryCutShortFile) {
  // Whatever byte a write stopped at, what is left is not mistaken for a whole snapshot.
  const QByteArray bytes = boundGbkPage().toBytes();
  for (qsizetype length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(PaneSnapshot::fromBytes(bytes.left(length)).has_value()) << "cut at " << length;
}

TEST(SnapshotFile, refusesDamagedFiles) {
  const QByteArray good = boundGbkPage().toBytes();
  QByteArray badUtf8 = good;
  // The byte just before the text's "</p>" becomes 0xFF, which never occurs in UTF-8. The field's
  // length stays right, so only the text's own check can catch it.
  badUtf8[badUtf8.lastIndexOf("</p>") - 1] = char(0xFF);
  QByteArray badFlag = good;
  badFlag.replace("has-file 1\n1\n", "has-file 1\n2\n");
  QByteArray badFormat = good;
  // XXXX is as long as CRLF, so the length heading stays true and only the format's reader can
  // refuse it.
  badFormat.replace("\"lineEnd\":\"CRLF\"", "\"lineEnd\":\"XXXX\"");
  // The format field written anew, its length told right.
  auto withFormat = [&good](const QByteArray& value) -> QByteArray {
    const qsizetype field = good.indexOf("\nformat ") + 1;
    const qsizetype valueStart = good.indexOf('\n', field) + 1;
    const qsizetype valueEnd = valueStart + good.mid(field + 7, valueStart - field - 8).toInt();
    return good.left(field) + "format " + QByteArray::number(value.size()) + '\n' + value +
           good.mid(valueEnd);
  };
  const QByteArray format = R"({"bom":false,"encoding":"GB18030","lineEnd":"CRLF")";
  // Rebuilding the unchanged format must give back good byte for byte. This holds only because the
  // JSON is written with exactly these keys in this order, and it proves that later cases differ
  // from good in the format value alone.
  ASSERT_EQ(withFormat(format + "}"), good);
  // The stamp field written anew with another value, its length told right.
  auto withStamp = [&good](const QByteArray& value) -> QByteArray {
    const qsizetype field = good.indexOf("\nstamp ") + 1;
    const qsizetype valueStart = good.indexOf('\n', field) + 1;
    const qsizetype valueEnd = good.indexOf('\n', valueStart);
    return good.left(field) + "stamp " + QByteArray::number(value.size()) + '\n' + value +
           good.mid(valueEnd);
  };
  ASSERT_EQ(withStamp("2048 1765432100123456789 1765432200987654321 18364758544493064720 "
                      "1765432150000000001"),
            good);
  QByteArray oldWithStamp = good;
  // The page is written under heading 3; older headings with the newer fields must be refused.
  oldWithStamp.replace("snapshot 3\n", "snapshot 1\n");
  QByteArray olderWithUnsaved = good;
  olderWithUnsaved.replace("snapshot 3\n", "snapshot 2\n");
  QByteArray badUnsaved = good;
  badUnsaved.replace("unsaved 1\n1\n", "unsaved 1\nx\n");
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"robustness: another program's file", "<html>\n" + good},
      {"robustness: bytes after the text", good + "x"},
      {"robustness: text that is not UTF-8", badUtf8},
      {"robustness: a has-file flag that is neither 0 nor 1", badFlag},
      {"robustness: a format its reader refuses", badFormat},
      {"robustness: kept lines out of order",
       withFormat(format + R"(,"keptLines":[[2,"YQA=","YQ=="],[1,"YQA=","YQ=="]]})")},
      {"robustness: a kept line's text of half a code unit",
       withFormat(format + R"(,"keptLines":[[1,"YQ==","YQ=="]]})")},
      {"robustness: a kept line's bytes not in Base64",
       withFormat(format + R"(,"keptLines":[[1,"YQA=","*"]]})")},
      {"robustness: a kept line at a line number too large to be one",
       withFormat(format + R"(,"keptLines":[[1e300,"YQA=","YQ=="]]})")},
      {"robustness: a line Save changes that is no line",
       withFormat(format + R"(,"changesFromLine":-3})")},
      {"robustness: a stamp with a number that is none", withStamp("2048 x 1 2")},
      {"robustness: a stamp of three numbers", withStamp("2048 1 2")},
      {"robustness: a stamp of six numbers", withStamp("2048 1 2 3 4 5")},
      {"robustness: a stamp of a negative size", withStamp("-1 1 2 3")},
      {"robustness: a stamp under the heading of the version without stamps", oldWithStamp},
      {"robustness: an unsaved flag under the heading of the version without it", olderWithUnsaved},
      {"robustness: an unsaved flag that is neither 0 nor 1", badUnsaved},
  };
  // If an edit found nothing to replace, the case would feed the good file and fail for the wrong
  // reason; this stops that case first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.bytes, good);
    EXPECT_FALSE(PaneSnapshot::fromBytes(c.bytes).has_value());
  }
}

}  // namespace
