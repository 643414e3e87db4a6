// A page of one 10 MB line: the toolkit places glyphs in 26.6 fixed point, which runs out after a
// few million pixels, and the glyphs at the end of such a line used to be drawn on top of one
// another, far from the caret. Drawn in rows, its end is where the caret is.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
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

}  // namespace
}  // namespace tavelin::testing
