// The three panes' state: dirty flags and captions follow every change, label clicks switch panes.
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "EditorFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// One row per pane: its text box, the label above it, and the caption that label shows while the
// pane has no unsaved change.
struct PaneNames {
  const char* box;
  const char* label;
  const char* clean;
};

// Order is HTML, CSS, JS. The tests index this array by pane number, so it must match the order of
// the flags returned by dirtyFlags.
const PaneNames kPanes[] = {
    {"RichTextBox1", "Label1", "HTML代码编辑区"},
    {"RichTextBox2", "Label4", "CSS代码编辑区"},
    {"RichTextBox3", "Label5", "JS代码编辑区"},
};

class PaneState : public EditorFixture {
 protected:
  // Copies the three flags at the moment of the call, in kPanes order, so call it again after each
  // change.
  std::array<editor::Boolean, 3> dirtyFlags() const {
    return {form->blnHtmlDirty, form->blnCssDirty, form->blnJsDirty};
  }
  QString caption(const char* label) { return widget<QLabel>(label)->text(); }
  std::uint32_t color(const char* label) { return form->window().label(label).backColor(); }
};

TEST_F(PaneState, StartsCleanWithTheHtmlPaneShown) {
  for (const PaneNames& p : kPanes) {
    SCOPED_TRACE(p.box);
    EXPECT_EQ(caption(p.label), QString::fromUtf8(p.clean));
    EXPECT_EQ(widget(p.box)->height(), 625);
    EXPECT_EQ(static_cast<QTextEdit*>(widget(p.box))->lineWrapMode(), QTextEdit::NoWrap);
  }
  EXPECT_EQ(color("Label1"), 0x80000003u);
  EXPECT_EQ(color("Label4"), 0x8000000Fu);
  EXPECT_EQ(color("Label5"), 0x8000000Fu);
  // A clean pane reads 0 and a marked one -1, as the later tests expect.
  EXPECT_EQ(dirtyFlags(), (std::array<editor::Boolean, 3>{0, 0, 0}));
  EXPECT_EQ(form->blnHtmlHasFile, 0);
  EXPECT_EQ(form->blnCssHasFile, 0);
  EXPECT_EQ(form->blnJsHasFile, 0);
  EXPECT_TRUE(form->strHtmlFile.isEmpty() && form->strCssFile.isEmpty() &&
              form->strJsFile.isEmpty());
}

TEST_F(PaneState, AChangeMarksOnlyItsOwnPane) {
  for (size_t changed = 0; changed < 3; ++changed) {
    SCOPED_TRACE(kPanes[changed].box);
    // Rebuilding the fixture gives each pane a fresh, clean form; otherwise the flag set in the
    // previous round would still read -1.
    TearDown();
    SetUp();
    // Typed by the user, and twice: the second change writes the same values again.
    type(widget(kPanes[changed].box), u"a中"_s);
    type(widget(kPanes[changed].box), u"b"_s);
    for (size_t pane = 0; pane < 3; ++pane) {
      const bool marked = pane == changed;
      // Only the typed pane reads -1; the other two stay 0, and only the marked pane's caption
      // gains the unsaved suffix.
      EXPECT_EQ(dirtyFlags()[pane], marked ? -1 : 0) << pane;
      EXPECT_EQ(caption(kPanes[pane].label),
                QString::fromUtf8(kPanes[pane].clean) + (marked ? u"(未保存)"_s : QString()));
    }
    EXPECT_EQ(mainWindow().windowTitle(), u"Tavelin 2.0"_s);
  }
}

TEST_F(PaneState, ChangesByTheProgramMarkThePaneToo) {
  // The text is set through the window's pane object with no key events, and the flag must still
  // be set.
  form->window().pane("RichTextBox3").setText(u"var x;"_s);
  EXPECT_EQ(form->blnJsDirty, -1);
  EXPECT_EQ(caption("Label5"), u"JS代码编辑区(未保存)"_s);
}

// The typing goes into the pane the label shows, never into one the user no longer sees; the
// labels themselves take no focus.
TEST_F(PaneState, LabelClickSwitchesPanesAndGivesTheShownPaneTheFocus) {
  struct Case {
    const char* label;
    size_t shown;
    const char* typed;
  };
  // Focus starts on Text2, so the first click shows that a label moves the focus into its pane.
  widget("Text2")->setFocus();
  QApplication::processEvents();
  // Label4 is clicked twice in a row: clicking the label of the pane already shown keeps that pane
  // focused, so "c" and "s" both land there as "cs".
  for (const Case c : {Case{"Label5", 2, "j"}, Case{"Label4", 1, "c"}, Case{"Label4", 1, "s"},
                       Case{"Label1", 0, "h"}}) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(widget(c.label)->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(widget(c.label), Qt::LeftButton);
    // ASSERT stops the test here, since with the focus elsewhere the typed keys would reach the
    // wrong widget.
    ASSERT_EQ(QApplication::focusWidget(), widget(kPanes[c.shown].box));
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
    for (size_t pane = 0; pane < 3; ++pane) {
      const bool shown = pane == c.shown;
      // Each hidden pane has height 0, and only the shown one keeps 625.
      EXPECT_EQ(widget(kPanes[pane].box)->height(), shown ? 625 : 0) << pane;
      EXPECT_EQ(color(kPanes[pane].label), shown ? 0x80000003u : 0x8000000Fu) << pane;
    }
  }
  EXPECT_EQ(widget<QTextEdit>("RichTextBox1")->toPlainText(), u"h"_s);
  EXPECT_EQ(widget<QTextEdit>("RichTextBox2")->toPlainText(), u"cs"_s);
  EXPECT_EQ(widget<QTextEdit>("RichTextBox3")->toPlainText(), u"j"_s);
}

TEST_F(PaneState, LongLinesRunOnInsteadOfWrapping) {
  // Each chunk is 12 characters, so 200 repeats make one 2400-character line with no newline,
  // which is a single text block.
  const QString longLine = QString(u"<p>长长的一行</p>"_s).repeated(200);
  for (const PaneNames& p : kPanes) {
    SCOPED_TRACE(p.box);
    // Clicking the label first shows the pane, so it has a real height and width before layout.
    QTest::mouseClick(widget(p.label), Qt::LeftButton);
    auto* pane = widget<QTextEdit>(p.box);
    pane->setPlainText(longLine);
    QApplication::processEvents();
    // The single block lays out as one line, so nothing wrapped. A positive scroll bar maximum
    // shows the text runs past the visible width.
    EXPECT_EQ(pane->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_GT(pane->horizontalScrollBar()->maximum(), 0);
  }
}

}  // namespace
}  // namespace tavelin::testing
