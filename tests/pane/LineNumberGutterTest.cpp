// Line numbers beside the text: the ones in view, in the pane's font, inside the pane's own
// rectangle; the caret's line marked.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>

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
  // firstLineShown and lastLineShown are read after a paint, so the gutter is painted here.
  paint(pane->gutter());
  const QTextBlock top = layout()->blockAt(pane->verticalScrollBar()->value());
  EXPECT_EQ(pane->gutter().firstLineShown(), top.blockNumber() + 1);
  const int visibleLines = pane->viewport()->height() / lineHeight;
  // The allowance of 2 covers lines cut off at the top and bottom of the view.
  EXPECT_NEAR(pane->gutter().lastLineShown() - pane->gutter().firstLineShown(), visibleLines, 2);
}

TEST_F(LineNumberGutter, SitsInsideThePaneAndWidensWithTheLineCount) {
  const QRect outer = pane->geometry();
  pane->setText(lines(9));
  const int narrow = pane->viewport()->geometry().left();
  // Going from one digit to five widens the gutter, which pushes the viewport's left edge to the
  // right.
  pane->setText(lines(12000));
  const int wide = pane->viewport()->geometry().left();
  EXPECT_GT(wide, narrow);
  // The pane's outer rectangle is unchanged, so the gutter takes its room from the viewport.
  EXPECT_EQ(pane->geometry(), outer);
  // QRect::right() is left + width - 1, so the gutter ends one pixel before the viewport starts.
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
  // Tripling the point size must more than double the gutter width.
  EXPECT_GT(pane->gutter().width(), before * 2);
}

TEST_F(LineNumberGutter, CaretLineIsMarkedWhereTheCaretGoes) {
  pane->setText(lines(50));
  // The first nine lines take 7 characters each and the later ones 8. Position 30 is in block 4
  // (0..27 are blocks 0-3), and 200 is in block 26, which starts at 63 + 8 * 17 = 199.
  for (int position : {0, 30, 200}) {
    QTextCursor cursor(pane->document());
    cursor.setPosition(position);
    pane->setTextCursor(cursor);
    const auto& marked = pane->highlights().layer(platform::PaneHighlights::CaretLine);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].cursor.blockNumber(), cursor.blockNumber());
    // FullWidthSelection makes the mark span the whole line, not just its text.
    EXPECT_TRUE(marked[0].format.boolProperty(QTextFormat::FullWidthSelection));
  }
}

// The gutter draws again only when something it shows changed. After each change, one painted at
// every step must show what one painted only at the end shows.
TEST_F(LineNumberGutter, ShowsEachChangeAsAPanePaintedOnlyAtTheEnd) {
  using Step = std::function<void(platform::RichTextEdit&)>;
  const auto caretAt = [](int position) {
    return [=](platform::RichTextEdit& edit) {
      QTextCursor cursor(edit.document());
      cursor.setPosition(position);
      edit.setTextCursor(cursor);
    };
  };
  const auto insert = [](int position, QString text) {
    return [=](platform::RichTextEdit& edit) {
      QTextCursor cursor(edit.document());
      cursor.setPosition(position);
      cursor.insertText(text);
    };
  };
  // lines(50) gives 51 blocks. One inserted line makes 52, and the 60 more make 112, crossing into
  // three digits.
  const std::pair<const char*, Step> steps[] = {
      {"caret to another line", caretAt(30)},
      {"typed in the caret's line", insert(30, u"abc"_s)},
      {"line added above", insert(0, u"\n"_s)},
      {"lines added to the next power of ten", insert(0, u"\n"_s.repeated(60))},
      {"scrolled",
       [](platform::RichTextEdit& edit) {
         // Seven lines plus three pixels, so the top line is partly cut off.
         edit.verticalScrollBar()->setValue(edit.fontMetrics().height() * 7 + 3);
       }},
      {"caret into view", caretAt(100)},
      {"zoomed", [](platform::RichTextEdit& edit) { edit.setZoom(1.5); }},
  };
  // Events run once, then the layout is finished when it is the unwrapped one, then events run
  // again so the repaints it caused are done before grabbing.
  const auto settled = [](platform::RichTextEdit& edit) {
    QApplication::processEvents();
    if (auto* unwrapped =
            qobject_cast<platform::UnwrappedDocumentLayout*>(edit.document()->documentLayout()))
      unwrapped->finishLayout();
    QApplication::processEvents();
  };
  pane->setText(lines(50));
  // The original pane lives through every step. build(true) then makes a fresh pane for each round
  // in the fixture's pane slot.
  std::unique_ptr<platform::RichTextEdit> everyStep = std::move(pane);
  for (std::size_t last = 0; last < std::size(steps); ++last) {
    SCOPED_TRACE(steps[last].first);
    steps[last].second(*everyStep);
    settled(*everyStep);
    const QImage painted = everyStep->gutter().grab().toImage();

    build(true);
    pane->setText(lines(50));
    // The fresh pane replays steps 0..last with no settling in between, and so is painted only at
    // the end.
    for (std::size_t step = 0; step <= last; ++step) steps[step].second(*pane);
    settled(*pane);
    EXPECT_EQ(painted, pane->gutter().grab().toImage());
    EXPECT_EQ(everyStep->gutter().firstLineShown(), pane->gutter().firstLineShown());
  }
}

}  // namespace
}  // namespace tavelin::testing
