// A page of one 10 MB line: the toolkit places glyphs in 26.6 fixed point, which runs out after a
// few million pixels, and the glyphs at the end of such a line used to be drawn on top of one
// another, far from the caret. Drawn in rows, its end is where the caret is.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::UnwrappedDocumentLayout;

using LongLine = PaneFixture;

TEST_F(LongLine, CaretAtTheEndOfATenMegabyteLineIsWhereItsLastGlyphIsDrawn) {
  // 10 MB and a little, so that the last row holds a hundred characters.
  const QString line =
      u"0123456789"_s.repeated(1024 * 1024 + 10).left(10 * 1024 * 1024 + 98) + u"WW"_s;
  pane->setText(line);
  pane->moveCursor(QTextCursor::End);
  pane->ensureCursorVisible();
  QApplication::processEvents();
  const QRect caret = pane->cursorRect();
  ASSERT_TRUE(pane->viewport()->rect().contains(caret.center())) << "the end is shown";

  // The right-most dark pixel of the caret's row is the last glyph's right edge.
  const QImage shot = pane->viewport()->grab().toImage();
  int rightmostInk = -1;
  for (int y = caret.top(); y <= caret.bottom(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) < 128 && qAbs(x - caret.left()) > 1)
        rightmostInk = qMax(rightmostInk, x);
  ASSERT_GE(rightmostInk, 0) << "nothing drawn on the caret's row";
  EXPECT_NEAR(rightmostInk, caret.left(), 4) << "last glyph's edge vs caret at " << caret.left();

  // And the glyphs before it stand side by side at their own advances, not on top of each other:
  // the last twelve characters span their width, with ink across it.
  const QString tail = line.right(12);
  const QFontMetricsF metrics(pane->document()->defaultFont());
  QTextCursor twelveBack(pane->document());
  twelveBack.setPosition(line.size() - 12);
  const int tailStart = pane->cursorRect(twelveBack).left();
  EXPECT_NEAR(caret.left() - tailStart, metrics.horizontalAdvance(tail), 3);
  int inkedColumns = 0;
  for (int x = tailStart; x < caret.left(); ++x) {
    bool ink = false;
    for (int y = caret.top(); y <= caret.bottom() && !ink; ++y) ink = qGray(shot.pixel(x, y)) < 128;
    inkedColumns += ink ? 1 : 0;
  }
  EXPECT_GT(inkedColumns, (caret.left() - tailStart) / 2) << "ink spread over the tail's width";

  const QTextBlock block = pane->document()->firstBlock();
  const int rows = (line.size() + UnwrappedDocumentLayout::kRowCharacters - 1) /
                   UnwrappedDocumentLayout::kRowCharacters;
  EXPECT_EQ(block.layout()->lineCount(), rows);
  EXPECT_EQ(pane->document()->blockCount(), 1) << "one paragraph: the file's text is unchanged";
}

struct CaretMove {
  const char* name;
  int characters;  // of the one line
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int reached;  // where the caret goes
};

// A move to any row of a paragraph that goes on in further rows brings the caret into view, at
// whatever column that row's end is.
TEST_F(LongLine, CaretIsShownAfterEveryMove) {
  pane->setSyntax(platform::Syntax::Html);
  constexpr int kRow = UnwrappedDocumentLayout::kRowCharacters;
  const CaretMove moves[] = {
      {"Ctrl+End, long last row", 3 * kRow - 7, Qt::Key_End, Qt::ControlModifier, 3 * kRow - 7},
      {"Ctrl+End, short last row", kRow + 40, Qt::Key_End, Qt::ControlModifier, kRow + 40},
      {"End goes to the row's end", 2 * kRow - 3, Qt::Key_End, Qt::NoModifier, kRow},
      {"Ctrl+End in a minified page", 1 << 20, Qt::Key_End, Qt::ControlModifier, 1 << 20},
      {"Ctrl+End in one row", 5000, Qt::Key_End, Qt::ControlModifier, 5000},
  };
  for (const CaretMove& move : moves) {
    SCOPED_TRACE(move.name);
    const QString page = u"<p class=x>ab</p>"_s.repeated(move.characters / 17 + 1);
    pane->loadFile(writeFile(u"page.html"_s, page.left(move.characters)));
    QTest::keyClick(pane.get(), move.key, move.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(pane->textCursor().position(), move.reached);
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect().center()))
        << "caret at " << pane->cursorRect().x() << "," << pane->cursorRect().y();
    QTest::keyClick(pane.get(), Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect().center())) << "and back";
  }
}

}  // namespace
}  // namespace tavelin::testing
