// Ctrl+=, Ctrl+- and Ctrl+0 in a pane zoom the three panes and their line numbers together, in
// the preview the preview alone; zooming is a way of looking and changes no text.
#include "RememberingFixture.h"
#include "RichTextEdit.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class PaneZoom : public Remembering {
 protected:
  void press(QWidget* target, Qt::Key key) {
    target->setFocus();
    QTest::keyClick(target, key, Qt::ControlModifier);
  }
  platform::RichTextEdit& edit(int index) {
    return static_cast<platform::RichTextEdit&>(qtWindow().pane(kPanes[index].box));
  }
  // The height of a line of the pane's own text as the pane lays it out now.
  qreal lineHeight(int index) {
    QTextEdit* box = pane(index);
    return box->cursorRect(QTextCursor(box->document()->firstBlock())).height();
  }
};

TEST_F(PaneZoom, KeysInAnyPaneZoomAllThreeAndTheirGuttersButNotThePreview) {
  typeAtEnd(kCss, u"p { color: red }"_s);
  const qreal described = edit(kHtml).font().pointSizeF();
  const qreal line = lineHeight(kCss);
  const int gutter = edit(kJs).gutter().width();

  QTest::mouseClick(widget("Label4"), Qt::LeftButton);
  press(pane(kCss), Qt::Key_Equal);
  press(pane(kCss), Qt::Key_Equal);
  EXPECT_EQ(form->paneZoom(), 1.25);
  for (int i : {kHtml, kCss, kJs}) {
    SCOPED_TRACE(kPanes[i].box);
    EXPECT_DOUBLE_EQ(edit(i).font().pointSizeF(), described * 1.25);
    EXPECT_DOUBLE_EQ(edit(i).gutter().font().pointSizeF(), described * 1.25);
  }
  EXPECT_GT(lineHeight(kCss), line * 1.1) << "the text itself is larger";
  EXPECT_GT(edit(kJs).gutter().width(), gutter);
  EXPECT_EQ(form->previewZoom(), 1) << "the preview keeps its own zoom";
  // A way of looking: nothing unsaved, nothing to undo.
  EXPECT_EQ(caption(kHtml), u"HTML代码编辑区"_s);
  EXPECT_EQ(caption(kCss), u"CSS代码编辑区(未保存)"_s);
  EXPECT_FALSE(pane(kHtml)->document()->isUndoAvailable());

  press(pane(kCss), Qt::Key_0);
  EXPECT_EQ(form->paneZoom(), 1);
  EXPECT_DOUBLE_EQ(edit(kHtml).font().pointSizeF(), described);
  EXPECT_DOUBLE_EQ(lineHeight(kCss), line);

  press(widget("WebBrowser1"), Qt::Key_Minus);
  EXPECT_EQ(form->paneZoom(), 1);
  EXPECT_LT(form->previewZoom(), 1);
}

TEST_F(PaneZoom, StaysWithinItsStepsAndTheFontCommandStillSeesTheDescribedSize) {
  for (int i = 0; i < 20; ++i) chooseMenu("mnuViewPaneZoomIn");
  EXPECT_EQ(form->paneZoom(), 3.0);
  for (int i = 0; i < 20; ++i) chooseMenu("mnuViewPaneZoomOut");
  EXPECT_EQ(form->paneZoom(), 0.5);
  // The font dialog opens at the size the text has, not at the size it is shown at.
  typeAtEnd(kHtml, u"字"_s);
  EXPECT_FLOAT_EQ(edit(kHtml).selFontSize(), float(edit(kHtml).font().pointSizeF() / 0.5));
}

}  // namespace
}  // namespace tavelin::testing
