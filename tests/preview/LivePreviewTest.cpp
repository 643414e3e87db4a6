// Live preview: while "实时预览" is checked the preview follows the panes a moment after typing
// stops; the reader's place in the page is kept, as it is when Run shows the same page again.
#include <QTextEdit>
#include <QTimer>

#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class LivePreview : public Preview {
 protected:
  QTimer* pause() { return mainWindow().findChild<QTimer*>(u"Timer2"_s); }
  QAction* item() { return menuAction("mnuViewLive"); }
  // Types at the end of a pane's text, where the user adds to a page.
  void typeAtEnd(const char* pane, const QString& text) {
    widget<QTextEdit>(pane)->moveCursor(QTextCursor::End);
    type(widget(pane), text);
  }
};

TEST_F(LivePreview, ItemIsUncheckedAtStartAndWhileOffTypingRefreshesNothing) {
  ASSERT_NE(item(), nullptr);
  EXPECT_EQ(item()->text(), u"实时预览(&L)"_s);
  EXPECT_TRUE(item()->isCheckable());
  EXPECT_FALSE(item()->isChecked());

  putHtml(u"<p>第一版</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  QSignalSpy started(browser(), &QWebEngineView::loadStarted);
  type(widget("RichTextBox1"), u"新的文字"_s);

  // Only the pause timer refreshes the page, and typing never starts it while the item is off.
  ASSERT_NE(pause(), nullptr);
  EXPECT_FALSE(pause()->isActive());
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  EXPECT_EQ(pageText(), u"第一版"_s);
}

TEST_F(LivePreview, WhileCheckedAChangeInAnyPaneShowsWithoutRun) {
  putHtml(u"<p id=t>第一版</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  item()->trigger();
  ASSERT_TRUE(item()->isChecked());

  typeAtEnd("RichTextBox1", u"<i>加上</i>"_s);
  EXPECT_TRUE(pause()->isActive());
  EXPECT_EQ(pause()->interval(), 300);
  EXPECT_EQ(readBack(u"document.body.innerText.replace(/\\s+/g, '')"_s, u"第一版加上"_s),
            u"第一版加上"_s);

  type(widget("RichTextBox2"), u"#t{color:rgb(7,8,9)}"_s);
  EXPECT_EQ(readBack(u"getComputedStyle(document.getElementById('t')).color"_s, u"rgb(7, 8, 9)"_s),
            u"rgb(7, 8, 9)"_s);

  // Unchecked again, a pending refresh is dropped.
  type(widget("RichTextBox1"), u"!"_s);
  item()->trigger();
  EXPECT_FALSE(item()->isChecked());
  EXPECT_FALSE(pause()->isActive());
  // Nothing of the user's changes: the panes stay unsaved, the preview file as Run wrote it.
  EXPECT_EQ(form->blnHtmlDirty, editor::vbTrue);
  EXPECT_EQ(bytesOf(editor::PreviewFile()), QByteArray("<p id=t>第一版</p>"));
}

TEST_F(LivePreview, ShowingTheSamePageAgainKeepsTheScrollPosition) {
  QString tall = u"<div style=\"height: 5000px\">长页面</div>"_s;
  putHtml(tall);
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_EQ(evaluate(u"(window.scrollTo(0, 1200), window.scrollY)"_s), u"1200"_s);

  putHtml(tall + u"<p>末尾</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_EQ(readBack(u"window.scrollY"_s, u"1200"_s), u"1200"_s);
  EXPECT_EQ(readBack(u"document.body.innerText.includes('末尾')"_s, u"true"_s), u"true"_s);

  item()->trigger();
  typeAtEnd("RichTextBox1", u"<p>再加</p>"_s);
  EXPECT_EQ(readBack(u"document.body.innerText.includes('再加')"_s, u"true"_s), u"true"_s);
  EXPECT_EQ(evaluate(u"window.scrollY"_s), u"1200"_s);
}

}  // namespace
}  // namespace tavelin::testing
