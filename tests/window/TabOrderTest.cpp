// Tab walks the controls that take the focus in the order of their tab indexes, out of the code
// panes too, and Shift+Tab walks it back, before the browser view shows a page and after; Ctrl+Tab
// types a tab into the pane.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWebEngineView>

#include "EditorFixture.h"
#include "EventWait.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// HTML pane (1), browser view (2), clock field (3), Run button (6), CSS pane (10), JS pane (11).
const char* const kTabOrder[] = {"RichTextBox1", "WebBrowser1",  "Text2",
                                 "Command1",     "RichTextBox2", "RichTextBox3"};
constexpr int kStops = int(std::size(kTabOrder));

class TabOrder : public EditorFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
  }
  // The browser view holds the focus also when the engine's page inside it does.
  bool holdsFocus(const char* name) {
    QWidget* control = widget(name);
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
  }
  void focus(const char* name) {
    widget(name)->setFocus();
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(name); })) << name;
  }
  std::string focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")"
             : "nothing";
  }
};

TEST_P(TabOrder, TabAndShiftTabWalkTheDescribedOrderFromEachControl) {
  if (GetParam()) {
    // A shown page brings the engine's own widgets into the window.
    qtWindow().pane("RichTextBox1").setText(u"<p>页面</p>"_s);
    QSignalSpy loaded(&qtWindow().browserWidget("WebBrowser1").view(),
                      &QWebEngineView::loadFinished);
    QTest::mouseClick(widget("Command1"), Qt::LeftButton);
    ASSERT_TRUE(loaded.wait(30000));
  }
  const QString text = widget<QTextEdit>("RichTextBox1")->toPlainText();
  for (int i = 0; i < kStops; ++i) {
    SCOPED_TRACE(kTabOrder[i]);
    const char* after = kTabOrder[(i + 1) % kStops];
    const char* before = kTabOrder[(i + kStops - 1) % kStops];
    ASSERT_NO_FATAL_FAILURE(focus(kTabOrder[i]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(after); }))
        << "Tab went to " << focused() << ", not " << after;
    ASSERT_NO_FATAL_FAILURE(focus(kTabOrder[i]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(before); }))
        << "Shift+Tab went to " << focused() << ", not " << before;
  }
  // Moving the focus typed nothing: every pane is as it was, and none is marked unsaved.
  EXPECT_EQ(widget<QTextEdit>("RichTextBox1")->toPlainText(), text);
  for (const char* pane : {"RichTextBox2", "RichTextBox3"})
    EXPECT_TRUE(widget<QTextEdit>(pane)->toPlainText().isEmpty()) << pane;
  EXPECT_EQ(form->blnHtmlDirty, GetParam() ? editor::vbTrue : editor::vbFalse);
  EXPECT_EQ(form->blnCssDirty, editor::vbFalse);
  EXPECT_EQ(form->blnJsDirty, editor::vbFalse);
}

INSTANTIATE_TEST_SUITE_P(Window, TabOrder, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "browser_view_showing_a_page" : "blank_browser_view");
});

using CtrlTab = TabOrder;

TEST_F(CtrlTab, TypesATabIntoEachPane) {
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
    ASSERT_NO_FATAL_FAILURE(focus(pane.box));
    type(box, u"a"_s);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    type(box, u"b"_s);
    EXPECT_EQ(box->toPlainText(), u"a\tb"_s);
    EXPECT_TRUE(holdsFocus(pane.box)) << focused();
    EXPECT_EQ(pane.dirty, editor::vbTrue);
  }
}

}  // namespace
}  // namespace tavelin::testing
