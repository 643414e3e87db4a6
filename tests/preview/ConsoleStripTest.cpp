// The page's console under the preview: what the page logs and the errors it throws, each with
// the pane and line it comes from; a click on a message takes the user to that line.
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class ConsoleStrip : public Preview {
 protected:
  QTreeWidget* strip() { return mainWindow().findChild<QTreeWidget*>(u"WebBrowser1Console"_s); }
  // Each row as "level|message|place".
  QStringList rows() {
    QStringList shown;
    if (QTreeWidget* s = strip())
      for (int i = 0; i < s->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = s->topLevelItem(i);
        shown << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
      }
    return shown;
  }
  bool waitForRows(int count) {
    return QTest::qWaitFor([&] { return rows().size() >= count; }, kLoadTimeoutMs);
  }
  QTreeWidgetItem* rowSaying(const QString& text) {
    for (int i = 0; strip() && i < strip()->topLevelItemCount(); ++i)
      if (strip()->topLevelItem(i)->text(1).contains(text)) return strip()->topLevelItem(i);
    return nullptr;
  }
  void click(QTreeWidgetItem* item) {
    QWidget* viewport = strip()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, strip()->visualItemRect(item).center());
  }
  // The caret's line in a pane, 1-based.
  int caretLine(const char* pane) {
    return widget<QTextEdit>(pane)->textCursor().block().blockNumber() + 1;
  }
};

TEST_F(ConsoleStrip, MessagesOfEveryPaneNameTheirPaneAndLineAndAClickGoesThere) {
  // The CSS pane joined into the head moves every later line of the page: the strip still names
  // the lines as the panes hold them.
  putHtml(
      u"<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n"
      u"<script>console.warn('来自HTML');</script>\n</body>\n</html>"_s);
  putCss(u"body {\n  color: red;\n}\n"_s);
  putJs(u"console.log('第一行');\n\nundefinedFunction();\n"_s);

  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_TRUE(waitForRows(3)) << rows().join(u'\n').toStdString();

  QStringList expected{u"警告|来自HTML|HTML 第7行"_s, u"信息|第一行|JS 第1行"_s};
  EXPECT_EQ(rows().mid(0, 2), expected);
  ASSERT_NE(rowSaying(u"undefinedFunction"_s), nullptr) << rows().join(u'\n').toStdString();
  EXPECT_EQ(rowSaying(u"undefinedFunction"_s)->text(0), u"错误"_s);
  EXPECT_EQ(rowSaying(u"undefinedFunction"_s)->text(2), u"JS 第3行"_s);

  click(rowSaying(u"undefinedFunction"_s));
  EXPECT_GT(widget("RichTextBox3")->height(), 0);
  EXPECT_EQ(widget("RichTextBox1")->height(), 0);
  EXPECT_EQ(caretLine("RichTextBox3"), 3);
  EXPECT_TRUE(widget("RichTextBox3")->hasFocus() || !QApplication::activeWindow());

  click(rowSaying(u"来自HTML"_s));
  EXPECT_GT(widget("RichTextBox1")->height(), 0);
  EXPECT_EQ(caretLine("RichTextBox1"), 7);
}

TEST_F(ConsoleStrip, TakesNoRoomWhileEmptyAndEveryRunStartsItEmpty) {
  putHtml(u"<p>安静的页面</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_NE(strip(), nullptr);
  EXPECT_FALSE(strip()->isVisible());
  EXPECT_EQ(browser()->height(), widget("WebBrowser1")->height());

  putJs(u"console.error('出错了');"_s);
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_TRUE(waitForRows(1));
  EXPECT_TRUE(strip()->isVisible());
  EXPECT_LT(browser()->height(), widget("WebBrowser1")->height());

  putJs(QString());
  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_EQ(rows(), QStringList());
  EXPECT_FALSE(strip()->isVisible());
}

}  // namespace
}  // namespace tavelin::testing
