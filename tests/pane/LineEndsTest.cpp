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

}  // namespace
}  // namespace tavelin::testing
