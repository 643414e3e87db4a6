// Open a file, Save As without an edit: the same bytes. Type one character: only its bytes are
// added. One table of small fixture files (fixtures/make-fixtures.sh writes them), each decoded
// text checked against glibc's iconv, which shares no code with the toolkit's converters.
#include <iconv.h>

#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cerrno>

#include "EditorFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using LineEnd = formats::TextFileFormat::LineEnd;

QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(TAVELIN_TEXT_FIXTURES "/") + QString::fromUtf8(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Converts with iconv; a code unit that does not convert becomes U+FFFD when `replace` is set.
QByteArray iconvConvert(QByteArray in, const char* from, const char* to, bool replace = false) {
  const QByteArray source(from);
  const size_t unit = source.startsWith("UTF-32") ? 4 : source.startsWith("UTF-16") ? 2 : 1;
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) {
    ADD_FAILURE() << "iconv knows no " << from << " to " << to;
    return {};
  }
  QByteArray out;
  char* input = in.data();
  size_t inputLeft = size_t(in.size());
  while (inputLeft > 0) {
    char buffer[4096];
    char* output = buffer;
    size_t outputLeft = sizeof buffer;
    const size_t done = iconv(cd, &input, &inputLeft, &output, &outputLeft);
    out.append(buffer, output - buffer);
    if (done != size_t(-1) || errno == E2BIG) continue;
    if (!replace) {
      ADD_FAILURE() << "iconv cannot convert from " << from << " at byte " << in.size() - inputLeft;
      break;
    }
    out.append("\xEF\xBF\xBD");
    const size_t skipped = std::min(unit, inputLeft);
    input += skipped;
    inputLeft -= skipped;
  }
  iconv_close(cd);
  return out;
}

QString withLineFeeds(QString text) {
  text.replace(u"\r\n"_s, u"\n"_s);
  text.replace(u'\r', u'\n');
  return text;
}

struct RoundTrip {
  const char* file;
  const char* iconvName;  // the encoding as iconv names it
  const char* encoding;   // the pane's file format after Open
  bool bom;
  LineEnd lineEnd;
  qsizetype unreadableBytes = 0;
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.file; }

qsizetype bomLength(const RoundTrip& c) {
  if (!c.bom) return 0;
  const QByteArray encoding(c.encoding);
  return encoding == "UTF-8" ? 3 : encoding.startsWith("UTF-16") ? 2 : 4;
}

// clang-format off
const RoundTrip kRoundTrips[] = {
    {"utf8-lf.html", "UTF-8", "UTF-8", false, LineEnd::LF},
    {"utf8-bom-crlf.html", "UTF-8", "UTF-8", true, LineEnd::CRLF},
    {"utf8-cr-no-final-end.css", "UTF-8", "UTF-8", false, LineEnd::CR},
    {"utf8-mixed-ends.js", "UTF-8", "UTF-8", false, LineEnd::CRLF},
    {"utf8-stray-byte.html", "UTF-8", "UTF-8", false, LineEnd::LF, 1},
    {"control-bytes.txt", "UTF-8", "UTF-8", false, LineEnd::CRLF},
    {"utf16le-bom.txt", "UTF-16LE", "UTF-16LE", true, LineEnd::CRLF},
    {"utf16be-bom.txt", "UTF-16BE", "UTF-16BE", true, LineEnd::LF},
    {"utf16le-no-bom.html", "UTF-16LE", "UTF-16LE", false, LineEnd::LF},
    {"utf16be-no-bom.html", "UTF-16BE", "UTF-16BE", false, LineEnd::LF},
    {"utf32le-bom.txt", "UTF-32LE", "UTF-32LE", true, LineEnd::LF},
    {"gb18030.html", "GB18030", "GB18030", false, LineEnd::LF},
    {"gbk-meta-crlf.html", "GBK", "GBK", false, LineEnd::CRLF},
    {"big5.html", "BIG5", "Big5", false, LineEnd::LF},
    {"shift_jis.html", "CP932", "Shift_JIS", false, LineEnd::LF},
    {"euc-jp.html", "EUC-JP", "EUC-JP", false, LineEnd::CRLF},
    {"euc-kr.html", "EUC-KR", "EUC-KR", false, LineEnd::LF},
    {"windows-1252.txt", "CP1252", "windows-1252", false, LineEnd::CRLF},
    {"windows-1251.html", "CP1251", "windows-1251", false, LineEnd::LF},
    {"iso-8859-2.css", "ISO-8859-2", "iso-8859-2", false, LineEnd::LF},
    // The first line does not encode back to its bytes: it keeps them while the second is edited.
    {"shift_jis-two-forms.html", "CP932", "Shift_JIS", false, LineEnd::LF},
    {"big5-two-forms.html", "BIG5", "Big5", false, LineEnd::LF},
    {"euc-jp-two-forms.html", "EUC-JP", "EUC-JP", false, LineEnd::CRLF},
    {"utf32le-bom-beyond-unicode.txt", "UTF-32LE", "UTF-32LE", true, LineEnd::LF, 4},
    {"utf16be-bom-feff.txt", "UTF-16BE", "UTF-16BE", true, LineEnd::LF},
    {"utf8-bom-feff.html", "UTF-8", "UTF-8", true, LineEnd::CRLF},
    // The last line is the half unit after the last line end.
    {"utf16le-bom-odd-byte.txt", "UTF-16LE", "UTF-16LE", true, LineEnd::CRLF, 1},
};
// clang-format on

class TextRoundTrip : public EditorFixture, public ::testing::WithParamInterface<RoundTrip> {
 protected:
  platform::RichTextPane& htmlPane() { return qtWindow().pane("RichTextBox1"); }
  QByteArray saveAs(const QString& name) {
    dialog.answerFile(path(name));
    menuAction("mnuFileSaveAs")->trigger();
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<not written>");
  }
  // The file's text as iconv reads it, line ends and all.
  QString iconvText(const QByteArray& bytes) {
    const RoundTrip& c = GetParam();
    // A U+FEFF after the BOM is the text's own: QString::fromUtf8 would drop it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(
        iconvConvert(bytes.sliced(bomLength(c)), c.iconvName, "UTF-8", c.unreadableBytes > 0));
  }
  // The bytes with one character's bytes put at the start of the second line, where the pane's
  // caret goes: after the first line end, or a U+2029, which the pane also breaks the line at.
  // Nothing else changes: not the bytes of other lines, even where they do not read as they are.
  QByteArray withCharacterOnSecondLine(const QByteArray& bytes, const QString& character) {
    const RoundTrip& c = GetParam();
    auto encoded = [&](const QString& text) {
      return iconvConvert(text.toUtf8(), "UTF-8", c.iconvName);
    };
    const QByteArray lineFeed = encoded(u"\n"_s), carriageReturn = encoded(u"\r"_s);
    const QByteArray paragraphSeparator =
        QByteArray(c.iconvName).startsWith("UTF") ? encoded(u"\u2029"_s) : QByteArray();
    const qsizetype unit = lineFeed.size();
    qsizetype at = bomLength(c);
    for (qsizetype i = at; i + unit <= bytes.size(); i += unit) {
      const QByteArrayView here = QByteArrayView(bytes).sliced(i);
      if (here.startsWith(carriageReturn) || here.startsWith(lineFeed)) {
        at = i + unit;
        if (here.startsWith(carriageReturn) && here.sliced(unit).startsWith(lineFeed)) at += unit;
        break;
      }
      if (!paragraphSeparator.isEmpty() && here.startsWith(paragraphSeparator)) {
        at = i + paragraphSeparator.size();
        break;
      }
    }
    return bytes.first(at) + encoded(character) + bytes.sliced(at);
  }
};

TEST_P(TextRoundTrip, OpenThenSaveAsWritesTheSameBytesAndAnEditOnlyItsOwn) {
  const RoundTrip& c = GetParam();
  const QByteArray original = fixture(c.file);
  ASSERT_FALSE(original.isEmpty()) << "no fixture " << c.file;
  writeFile(path(QString::fromUtf8(c.file)), original);

  dialog.answerFile(path(QString::fromUtf8(c.file)));
  menuAction("mnuFileOpen")->trigger();

  const formats::TextFileFormat format = htmlPane().fileFormat();
  EXPECT_EQ(format.encoding, QByteArray(c.encoding));
  EXPECT_EQ(format.bom, c.bom);
  EXPECT_EQ(format.lineEnd, c.lineEnd);
  EXPECT_EQ(htmlPane().text(), withLineFeeds(iconvText(original)));
  if (c.unreadableBytes > 0) {
    ASSERT_EQ(messageBox.notices.size(), 1u);
    const QString notice = messageBox.notices[0].text;
    EXPECT_TRUE(notice.contains(path(QString::fromUtf8(c.file)))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(u" %1 个字节"_s.arg(c.unreadableBytes))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(u"U+FFFD"_s)) << notice.toStdString();
  } else {
    EXPECT_TRUE(messageBox.notices.empty());
  }

  EXPECT_EQ(saveAs(u"same"_s).toHex(' '), original.toHex(' '));

  auto* pane = widget<QTextEdit>("RichTextBox1");
  const QTextBlock second = pane->document()->firstBlock().next();
  pane->setTextCursor(QTextCursor(second.isValid() ? second : pane->document()->firstBlock()));
  type(pane, u"X"_s);
  EXPECT_EQ(saveAs(u"edited"_s).toHex(' '), withCharacterOnSecondLine(original, u"X"_s).toHex(' '));
  EXPECT_TRUE(messageBox.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(TextFiles, TextRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace tavelin::testing
