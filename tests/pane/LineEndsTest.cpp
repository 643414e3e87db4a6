// A pane keeps each line's own end and the characters U+2028 and U+2029 through the edits around
// them: an edit changes the bytes it made and no others. Shift+Enter and Copy add no U+2028 of
// their own.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <functional>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// Mostly CRLF; the second line ends in LF, the third in CR; a U+2029 inside the fourth.
const QString kMixed = u"one\r\ntwo\nthree\rfour\u2029five\r\nsix"_s;

class LineEnds : public PaneFixture {
 protected:
  QByteArray saved() {
    const QString file = dir.filePath(u"saved.txt"_s);
    pane->saveFile(file, platform::RichTextPane::PlainText);
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<not written>");
  }
  void caretAt(int position) { select(position, position); }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(pane.get(), key, modifiers);
  }
};

TEST_F(LineEnds, AnEditChangesOnlyItsOwnBytes) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    QString expected;
  };
  // Document positions: "one" 0-2, "two" 4-6, "three" 8-12, "four" 14-17, "five" 19-22.
  const Case cases[] = {
      {"nothing", [] {}, kMixed},
      {"a character at the end of the LF line", [&] { caretAt(7), type(u"!"_s); },
       u"one\r\ntwo!\nthree\rfour\u2029five\r\nsix"_s},
      {"a line break inside the CR line: the new end is the usual one",
       [&] { caretAt(10), key(Qt::Key_Return); },
       u"one\r\ntwo\nth\r\nree\rfour\u2029five\r\nsix"_s},
      {"the LF end deleted: the joined line keeps the end after it",
       [&] { caretAt(8), key(Qt::Key_Backspace); }, u"one\r\ntwothree\rfour\u2029five\r\nsix"_s},
      {"the U+2029 deleted", [&] { caretAt(18), key(Qt::Key_Delete); },
       u"one\r\ntwo\nthree\rfourfive\r\nsix"_s},
      {"a line typed at the top moves no end", [&] { caretAt(0), type(u"zero\n"_s); },
       u"zero\r\none\r\ntwo\nthree\rfour\u2029five\r\nsix"_s},
      {"typing undone", [&] { caretAt(7), type(u"!"_s), pane->undo(); }, kMixed},
  };
  const QString file = writeFile(u"mixed.txt"_s, kMixed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->loadFile(file);
    c.edit();
    EXPECT_EQ(saved(), c.expected.toUtf8());
  }
}

TEST_F(LineEnds, TheFormatCarriesEachLinesEndToAnotherPane) {
  // As a recovery snapshot brings a pane back: its text and its format.
  pane->loadFile(writeFile(u"mixed.txt"_s, kMixed));
  const QString text = pane->text();
  EXPECT_EQ(text, u"one\ntwo\nthree\nfour\u2029five\nsix"_s);
  const formats::TextFileFormat format = pane->fileFormat();
  ASSERT_EQ(formats::TextFileFormat::fromBytes(format.toBytes()), format);

  platform::RichTextEdit other;
  other.switchWordWrapOff();
  other.setText(text);
  other.setFileFormat(*formats::TextFileFormat::fromBytes(format.toBytes()));
  EXPECT_EQ(other.text(), text);
  EXPECT_EQ(other.fileFormat(), format);
}

TEST_F(LineEnds, LineAndParagraphSeparatorsAreCharactersNotLineEnds) {
  const QString script = u"var s = \"a\u2028b\";\nvar t = \"c\u2029d\";"_s;
  pane->setText(script);
  EXPECT_EQ(pane->text(), script);
  select(8, 13);  // "a\u2028b" and its quotes
  EXPECT_EQ(pane->selText(), u"\"a\u2028b\""_s);

  // Copy as the keyboard does it: the characters themselves, a non-breaking space too.
  pane->setText(u"x\u2028y\u00A0z\nw"_s);
  pane->selectAll();
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"x\u2028y\u00A0z\nw"_s);

  // Shift+Enter breaks the line as Enter does, instead of typing an invisible U+2028.
  pane->setText(u"ab"_s);
  select(1, 1);
  key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(pane->text(), u"a\nb"_s);
}

TEST_F(LineEnds, CaretLineCountsLinesAsTheTextDoes) {
  // The console strip names lines of the text as the page has it; the caret must land on the
  // same line, however many U+2029 of the file the document holds as paragraphs.
  const struct {
    const char* name;
    QString file;
  } cases[] = {
      {"nominal: no U+2029", u"a\nbb\nccc"_s},
      {"nominal: a U+2029 in a script's string", u"var s = \"x\u2029y\";\nline two\nline three"_s},
      {"boundary: U+2029 first, twice in a row, last", u"\u2029\u2029a\nb\u2029c\nd\u2029"_s},
      {"nominal: mixed line ends beside a U+2029", kMixed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pane->loadFile(writeFile(u"page.js"_s, c.file));
    const QStringList lines = pane->text().split(u'\n');
    QList<int> starts;  // where each line starts in the text, which is where the caret is put
    for (int at = 0; const QString& line : lines) {
      starts << at;
      at += int(line.size()) + 1;
    }
    // Line 0 and a line past the end are clamped to the first and the last.
    for (int line = 0; line <= int(lines.size()) + 1; ++line) {
      SCOPED_TRACE(line);
      pane->setCaretLine(line);
      EXPECT_EQ(pane->textCursor().position(), starts[std::clamp(line, 1, int(lines.size())) - 1]);
    }
  }
}

}  // namespace
}  // namespace tavelin::testing
