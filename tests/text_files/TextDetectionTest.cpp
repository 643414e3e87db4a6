// How a file's bytes are read when the fixtures' round trip does not show it: what counts as
// binary, which declarations count, how much damage a UTF-8 file may have; and the pieces Save
// relies on: line ends put back as they were, a recovery snapshot's format read back, the
// character an encoding cannot hold found where it is.
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "formats/LineEnds.h"
#include "formats/TextFileDecoder.h"
#include "formats/TextFileEncoder.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using formats::TextFileFormat;
using LineEnd = TextFileFormat::LineEnd;

QByteArray utf8(const char* text) { return QByteArray(text); }
QByteArray encoded(const char* encoding, const QString& text) {
  QStringEncoder encoder(encoding);
  return encoder(text);
}

const QByteArray kChinese = utf8("<p>中文网页，简体字。</p>\n");
// A label that reads any bytes, so that a declaration found where none counts would show.
const QByteArray kKoi8Declared = "<html><head><meta charset=\"koi8-r\"></head>\n" + kChinese;

struct Detection {
  const char* name;
  QByteArray bytes;
  const char* fileName;
  const char* encoding;  // nullptr: refused as not text; "": any that reads `text`
  qsizetype unreadableBytes = 0;
  QString text = {};  // when given, what the bytes read as
};
void PrintTo(const Detection& d, std::ostream* os) { *os << d.name; }

const Detection kDetections[] = {
    {"nul_byte_is_binary", QByteArray("<p>a\0b</p>", 9), "page.html", nullptr},
    {"nul_character_in_utf16_is_binary", QByteArray("\xFF\xFE<\0\0\0p\0", 8), "page.html", nullptr},
    {"control_bytes_are_text",
     utf8("a\x08"
          "b\x1a"
          "c\x1b"
          "d\x0c"),
     "notes.txt", "UTF-8"},
    {"meta_charset_is_read_in_an_html_file", kKoi8Declared, "page.html", "koi8-r"},
    {"meta_charset_is_not_read_in_a_text_file", kKoi8Declared, "notes.txt", "UTF-8"},
    {"meta_charset_in_a_comment_is_not_read", "<!-- <meta charset=\"koi8-r\"> -->\n" + kChinese,
     "page.html", "UTF-8"},
    {"meta_charset_past_1024_bytes_is_not_read",
     QByteArray(1024, ' ') + "<meta charset=\"koi8-r\">" + kChinese, "page.html", "UTF-8"},
    {"http_equiv_charset_is_read",
     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=KOI8-R\">" + kChinese,
     "page.htm", "koi8-r"},
    {"content_charset_without_http_equiv_is_not_read",
     "<meta name=\"description\" content=\"text/html; charset=koi8-r\">" + kChinese, "page.html",
     "UTF-8"},
    {"gb2312_label_reads_gbk", "<meta charset=gb2312>" + encoded("GBK", u"<p>镕</p>"_s),
     "page.html", "GBK"},
    {"css_charset_at_the_start_is_read", "@charset \"koi8-r\";\n" + kChinese, "style.css",
     "koi8-r"},
    {"css_charset_after_a_blank_is_not_read", " @charset \"koi8-r\";\n" + kChinese, "style.css",
     "UTF-8"},
    // Labels no browser reads a page in: the page is read as if it declared nothing.
    {"utf7_declaration_is_not_taken", utf8("<meta charset=\"utf-7\">+AGEAYgBj-\n"), "page.html",
     "UTF-8"},
    {"iscii_declaration_is_not_taken", utf8("<meta charset=iscii><p>中文</p>\n"), "page.html",
     "UTF-8"},
    {"hz_declaration_is_not_taken",
     utf8("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=hz-gb-2312\">"
          "~{VPNDMxR3~}\n"),
     "page.html", "UTF-8"},
    {"hz_in_a_careless_http_equiv_is_not_taken",
     utf8("<meta http-equiv=Content-Type content=text/html;charset=HZ>~{VPNDMxR3~}\n"), "page.htm",
     "UTF-8"},
    {"declared_encoding_the_bytes_are_not_in_is_passed_over",
     "<meta charset=\"euc-kr\">" + kChinese, "page.html", "UTF-8"},
    {"utf8_with_two_stray_bytes_stays_utf8", kChinese + "\xC0\xFF" + kChinese, "page.html", "UTF-8",
     2},
    {"utf8_bom_with_a_truncated_character", "\xEF\xBB\xBF" + kChinese + "\xE4\xB8", "page.html",
     "UTF-8", 2},
    {"short_chinese_text_is_gb18030", encoded("GB18030", u"中文网页 <html> ü"_s), "page.html",
     "GB18030"},
    {"latin_text_is_not_read_as_chinese", encoded("windows-1252", u"<p>Café résumé</p>"_s),
     "page.html", "", 0, u"<p>Café résumé</p>"_s},
    // A line or two: the reading whose words a language writes wins over one that pairs the
    // same bytes into hanzi, and over one that gives no words.
    {"short_gbk_beyond_gb2312_is_gb18030", encoded("GBK", u"繁體字\n"_s), "page.html", "GB18030", 0,
     u"繁體字\n"_s},
    {"short_gbk_in_markup_is_gb18030", encoded("GBK", u"<title>標題</title>\n"_s), "page.html",
     "GB18030", 0, u"<title>標題</title>\n"_s},
    {"two_common_hanzi_are_gb18030", encoded("GBK", u"中文"_s), "notes.txt", "GB18030", 0,
     u"中文"_s},
    {"german_word_is_not_read_as_chinese",
     "Gr\xF6\xDF"
     "e\n",
     "notes.txt", "", 0, u"Größe\n"_s},
    {"german_word_ending_is_not_read_as_chinese", "Standardm\xE4\xDFig\n", "notes.txt", "", 0,
     u"Standardmäßig\n"_s},
    {"polish_line_is_not_read_as_chinese",
     "Nie \xB3\xB1"
     "cz z serwerem X.\n",
     "notes.txt", "", 0, u"Nie łącz z serwerem X.\n"_s},
    {"short_traditional_gbk_is_not_damaged_utf8", encoded("GBK", u"測試"_s), "notes.txt", "GB18030",
     0, u"測試"_s},
    {"gbk_the_detector_calls_utf8", encoded("GBK", u"粘贴(P)\n"_s), "notes.txt", "GB18030", 0,
     u"粘贴(P)\n"_s},
    {"accented_letter_before_an_ascii_one_is_not_read_as_chinese",
     encoded("windows-1252", u"Menu Português\n"_s), "notes.txt", "", 0, u"Menu Português\n"_s},
    {"russian_name_is_not_read_as_chinese", "\xC8\xE2\xE0\xED \xCF\xE0\xE2\xEB\xEE\xE2\n",
     "notes.txt", "", 0, u"Иван Павлов\n"_s},
    // UTF-16 without a BOM and with little ASCII in it, told by its code units.
    {"utf16le_chinese_with_a_space", encoded("UTF-16LE", u"中文 网页"_s), "page.html", "UTF-16LE",
     0, u"中文 网页"_s},
    {"utf16le_chinese_without_ascii", encoded("UTF-16LE", u"中文网页的标题"_s), "page.html",
     "UTF-16LE", 0, u"中文网页的标题"_s},
    {"utf16be_chinese_lines", encoded("UTF-16BE", u"第一行\n第二行\n"_s), "notes.txt", "UTF-16BE",
     0, u"第一行\n第二行\n"_s},
    {"utf16le_russian_line", encoded("UTF-16LE", u"Здравствуйте, товарищи\r\n"_s), "notes.txt",
     "UTF-16LE", 0, u"Здравствуйте, товарищи\n"_s},
    {"utf16le_japanese", encoded("UTF-16LE", u"日本語のテキスト"_s), "notes.txt", "UTF-16LE", 0,
     u"日本語のテキスト"_s},
};

class Detect : public ::testing::TestWithParam<Detection> {};

TEST_P(Detect, EncodingAndUnreadableBytes) {
  const Detection& d = GetParam();
  const auto decoded = formats::decodeTextFile(d.bytes, QString::fromUtf8(d.fileName));
  if (!d.encoding) {
    EXPECT_FALSE(decoded.has_value()) << decoded->format.encoding.toStdString();
    return;
  }
  ASSERT_TRUE(decoded.has_value());
  if (*d.encoding) {
    EXPECT_EQ(decoded->format.encoding, QByteArray(d.encoding));
  }
  if (!d.text.isEmpty()) {
    EXPECT_EQ(decoded->text, d.text);
  }
  EXPECT_EQ(decoded->unreadableBytes, d.unreadableBytes);
  // What is read without loss is written back without loss.
  if (d.unreadableBytes == 0) {
    EXPECT_EQ(formats::encodeTextFile(decoded->text, decoded->format), d.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(TextFiles, Detect, ::testing::ValuesIn(kDetections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineEnds, EachLineGetsItsOwnEndBack) {
  struct Case {
    QString text;
    LineEnd usual;
    QList<TextFileFormat::OtherLineEnd> others;
  };
  const Case cases[] = {
      {u""_s, LineEnd::LF, {}},
      {u"no end"_s, LineEnd::LF, {}},
      {u"a\r\nb\r\n"_s, LineEnd::CRLF, {}},
      {u"a\rb"_s, LineEnd::CR, {}},
      {u"a\r\nb\nc\rd\r\n\r\n"_s, LineEnd::CRLF, {{1, LineEnd::LF}, {2, LineEnd::CR}}},
      // A tie goes to the first line's end; LF then CR are two ends, not one.
      {u"a\rb\nc\n\rd"_s, LineEnd::CR, {{1, LineEnd::LF}, {2, LineEnd::LF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const formats::TextWithoutLineEnds split = formats::takeLineEnds(c.text);
    EXPECT_FALSE(split.text.contains(u'\r'));
    EXPECT_EQ(split.lineEnd, c.usual);
    EXPECT_EQ(split.otherLineEnds, c.others);
    TextFileFormat format;
    format.lineEnd = split.lineEnd;
    format.otherLineEnds = split.otherLineEnds;
    EXPECT_EQ(formats::putLineEnds(split.text, format), c.text);
  }
}

TEST(SnapshotFormat, ReadsBackWhatItWroteAndRefusesDamage) {
  TextFileFormat format;
  format.encoding = "GB18030";
  format.bom = false;
  format.lineEnd = LineEnd::CRLF;
  format.otherLineEnds = {{3, LineEnd::LF}, {7, LineEnd::CR}};
  EXPECT_EQ(TextFileFormat::fromBytes(format.toBytes()), format);
  EXPECT_EQ(TextFileFormat::fromBytes(TextFileFormat().toBytes()), TextFileFormat());

  const char* damaged[] = {
      R"({"encoding":"UTF-8","bom":false,"lineEnd":"LF","otherLineEnds":[[4,"CR"],[2,"CR"]]})",
      R"({"encoding":"UTF-8","bom":false,"lineEnd":"LF","otherLineEnds":[[2,"CR"],[2,"CR"]]})",
      R"({"encoding":"UTF-8","bom":false,"lineEnd":"LF","otherLineEnds":[[2,"LF"]]})",
      R"({"encoding":"UTF-8","bom":false,"lineEnd":"LF","otherLineEnds":[[-1,"CR"]]})",
      R"({"encoding":"UTF-8","bom":false,"lineEnd":"LF","otherLineEnds":[[1.5,"CR"]]})",
      R"({"encoding":"UTF-8","bom":false,"lineEnd":"NEL"})",
      R"({"bom":false,"lineEnd":"LF"})",
      "not json",
  };
  for (const char* bytes : damaged) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(TextFileFormat::fromBytes(bytes).has_value());
  }
}

TEST(Unencodable, TheFirstCharacterAnEncodingCannotHoldIsFoundWithItsLine) {
  // Far down a long text, past the first piece the search cuts it into, with a character the
  // encoding does hold just before it.
  QString text;
  for (int line = 1; line < 30000; ++line) text += u"<li>第%1项</li>\n"_s.arg(line);
  text += u"<p>€ and 😀 and ☃</p>\n<p>☃</p>"_s;
  TextFileFormat gbk;
  gbk.encoding = "GBK";
  const auto found = formats::firstUnencodable(text, gbk);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->character, u"😀"_s);
  EXPECT_EQ(found->line, 30000);
  EXPECT_FALSE(formats::encodeTextFile(text, gbk).has_value()) << "no stand-in is written";

  TextFileFormat utf8;
  EXPECT_FALSE(formats::firstUnencodable(text, utf8).has_value());
  EXPECT_EQ(formats::encodeTextFile(text, utf8), text.toUtf8());
}

// Save and Run search the text only when the encoding may lack a character: a wrong "holds every
// character" would write a stand-in or refuse, a wrong "may lack" costs a read of the whole text.
TEST(Unencodable, OnlyTheUnicodeEncodingsHoldEveryCharacter) {
  const QString text = u"€ 😀 ☃ 第一页"_s;
  const struct {
    const char* encoding;
    bool holdsAll;
  } cases[] = {{"UTF-8", true}, {"utf-16le", true},      {"UTF-32BE", true},
               {"GBK", false},  {"windows-1252", false}, {"KOI8-R", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    TextFileFormat format;
    format.encoding = c.encoding;
    EXPECT_EQ(formats::holdsEveryCharacter(format), c.holdsAll);
    EXPECT_EQ(formats::firstUnencodable(text, format).has_value(), !c.holdsAll);
  }
}

}  // namespace
}  // namespace tavelin::testing
