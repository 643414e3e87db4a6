// Tab walks the controls that take the focus in the order of their tab indexes, out of the code
// panes too, and Shift+Tab walks it back; Ctrl+Tab types a tab into the pane.
#include <QApplication>
#include <QTest>
#include <QTextEdit>

#include "EditorFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// HTML pane (1), browser view (2), clock field (3), Run button (6), CSS pane (10), JS pane (11).
const char* const kTabOrder[] = {"RichTextBox1", "WebBrowser1",  "Text2",
                                 "Command1",     "RichTextBox2", "RichTextBox3"};
constexpr int kStops = int(std::size(kTabOrder));

class TabOrder : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
  }
  void focus(const char* name) {
    QWidget* target = widget(name);
    target->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); })) << name;
  }
  QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : u"<nothing>"_s;
  }
};

TEST_F(TabOrder, TabAndShiftTabWalkTheDescribedOrderFromEachControl) {
  for (int i = 0; i < kStops; ++i) {
    SCOPED_TRACE(kTabOrder[i]);
    focus(kTabOrder[i]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), QString::fromUtf8(kTabOrder[(i + 1) % kStops])) << "Tab";
    focus(kTabOrder[i]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QString::fromUtf8(kTabOrder[(i + kStops - 1) % kStops])) << "Shift+Tab";
  }
  // Moving the focus typed nothing: every pane is as it was, and none is marked unsaved.
  for (const char* pane : {"RichTextBox1", "RichTextBox2", "RichTextBox3"})
    EXPECT_TRUE(widget<QTextEdit>(pane)->toPlainText().isEmpty()) << pane;
  EXPECT_EQ(form->blnHtmlDirty, editor::vbFalse);
  EXPECT_EQ(form->blnCssDirty, editor::vbFalse);
  EXPECT_EQ(form->blnJsDirty, editor::vbFalse);
}

TEST_F(TabOrder, CtrlTabTypesATabIntoEachPane) {
  struct Pane {
    const char* box;
    const char* label;
    const editor::Boolean& dirty;
  };
  const Pane panes[] = {{"RichTextBox1", "Label1", form->blnHtmlDirty},
                        {"RichTextBox2", "Label4", form->blnCssDirty},
                        {"RichTextBox3", "Label5", form->blnJsDirty}};
  for (const Pane& pane : panes) {
    SCOPED_TRACE(pane.box);
    QTest::mouseClick(widget(pane.label), Qt::LeftButton);
    auto* box = widget<QTextEdit>(pane.box);
    focus(pane.box);
    type(box, u"a"_s);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    type(box, u"b"_s);
    EXPECT_EQ(box->toPlainText(), u"a\tb"_s);
    EXPECT_EQ(focused(), QString::fromUtf8(pane.box));
    EXPECT_EQ(pane.dirty, editor::vbTrue);
  }
}

}  // namespace
}  // namespace tavelin::testing
