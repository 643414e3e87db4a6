// Line numbers beside the text: the ones in view, in the pane's font, inside the pane's own
// rectangle; the caret's line marked.
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using LineNumberGutter = PaneFixture;

QString lines(int count) {
  QString text;
  for (int i = 1; i <= count; ++i) text += u"line "_s + QString::number(i) + u'\n';
  return text;
}

// What the gutter draws next, by painting it now.
void paint(platform::LineNumberGutter& gutter) { gutter.repaint(); }

TEST_F(LineNumberGutter, NumbersTheLinesInViewAfterAScroll) {
  pane->setText(lines(5000));
  settle();
  const int lineHeight = pane->fontMetrics().height();
  pane->verticalScrollBar()->setValue(lineHeight * 2000);
  paint(pane->gutter());
  const QTextBlock top = layout()->blockAt(pane->verticalScrollBar()->value());
  EXPECT_EQ(pane->gutter().firstLineShown(), top.blockNumber() + 1);
  const int visibleLines = pane->viewport()->height() / lineHeight;
  EXPECT_NEAR(pane->gutter().lastLineShown() - pane->gutter().firstLineShown(), visibleLines, 2);
}

TEST_F(LineNumberGutter, SitsInsideThePaneAndWidensWithTheLineCount) {
  const QRect outer = pane->geometry();
  pane->setText(lines(9));
  const int narrow = pane->viewport()->geometry().left();
  pane->setText(lines(12000));
  const int wide = pane->viewport()->geometry().left();
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(pane->geometry(), outer);
  EXPECT_EQ(pane->gutter().geometry().right() + 1, pane->viewport()->geometry().left());

  pane->setLineNumbersShown(false);
  EXPECT_FALSE(pane->gutter().isVisible());
  EXPECT_LT(pane->viewport()->geometry().left(), narrow);
  pane->setLineNumbersShown(true);
  EXPECT_EQ(pane->viewport()->geometry().left(), wide);
}

TEST_F(LineNumberGutter, FollowsThePaneFont) {
  pane->setText(lines(100));
  QFont font = pane->font();
  font.setPointSizeF(font.pointSizeF() * 3);
  const int before = pane->gutter().width();
  pane->setPaneFont(font);
  EXPECT_EQ(pane->gutter().font().pointSizeF(), font.pointSizeF());
  EXPECT_GT(pane->gutter().width(), before * 2);
}

TEST_F(LineNumberGutter, CaretLineIsMarkedWhereTheCaretGoes) {
  pane->setText(lines(50));
  for (int position : {0, 30, 200}) {
    QTextCursor cursor(pane->document());
    cursor.setPosition(position);
    pane->setTextCursor(cursor);
    const auto& marked = pane->highlights().layer(platform::PaneHighlights::CaretLine);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].cursor.blockNumber(), cursor.blockNumber());
    EXPECT_TRUE(marked[0].format.boolProperty(QTextFormat::FullWidthSelection));
  }
}

}  // namespace
}  // namespace tavelin::testing
