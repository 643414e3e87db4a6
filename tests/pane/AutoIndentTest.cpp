// Enter starts the new line with the indentation of the line it breaks, as far as the caret,
// and one Undo takes the line break and the indentation back together.
#include <QTest>
#include <QTextCursor>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using AutoIndent = PaneFixture;

TEST_F(AutoIndent, EnterCarriesTheLeadingWhitespaceOver) {
  struct Case {
    const char* name;
    QString text;
    int from, to;  // the selection Enter is pressed on
    QString after;
    int caret;
  };
  const Case cases[] = {
      {"spaces", u"  <ul>"_s, 6, 6, u"  <ul>\n  "_s, 9},
      {"tabs", u"\t\tif (x) {"_s, 10, 10, u"\t\tif (x) {\n\t\t"_s, 13},
      {"mixed, only the line's own", u"a\n \t b"_s, 6, 6, u"a\n \t b\n \t "_s, 10},
      {"no indentation", u"<html>"_s, 6, 6, u"<html>\n"_s, 7},
      {"caret inside the indentation", u"    foo"_s, 2, 2, u"  \n    foo"_s, 5},
      {"selection replaced", u"  abc def"_s, 2, 5, u"  \n   def"_s, 5},
      {"middle of a line", u"  ab"_s, 3, 3, u"  a\n  b"_s, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->setText(c.text);
    select(c.from, c.to);
    changes = 0;
    QTest::keyClick(pane.get(), Qt::Key_Return);
    EXPECT_EQ(pane->text(), c.after);
    EXPECT_EQ(pane->textCursor().position(), c.caret);
    EXPECT_EQ(changes, 1);
    pane->document()->undo();
    EXPECT_EQ(pane->text(), c.text) << "one Undo";
  }
}

TEST_F(AutoIndent, ShiftEnterAndTheKeypadEnterAreEnter) {
  // Not a U+2028 inside the paragraph, which Save would write as that character.
  pane->setText(u"  x"_s);
  select(3, 3);
  QTest::keyClick(pane.get(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(pane->text(), u"  x\n  "_s);
  pane->setText(u"  x"_s);
  select(3, 3);
  QTest::keyClick(pane.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(pane->text(), u"  x\n  "_s);
}

}  // namespace
}  // namespace tavelin::testing
