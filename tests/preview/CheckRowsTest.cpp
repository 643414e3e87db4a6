// What the checks of the panes find, listed in the console strip apart from the page's own
// messages: before any Run, kept through a Run, replaced at each check of their pane, and leading
// to the pane and line when clicked.
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class CheckRows : public Preview {
 protected:
  QTreeView* strip() { return mainWindow().findChild<QTreeView*>(u"WebBrowser1Console"_s); }
  QString cell(int row, int column) {
    return strip()->model()->index(row, column).data().toString();
  }
  // Each row as "level|message|place".
  QStringList rows() {
    QStringList shown;
    for (int i = 0; strip() && i < strip()->model()->rowCount(); ++i)
      shown << cell(i, 0) + u'|' + cell(i, 1) + u'|' + cell(i, 2);
    return shown;
  }
  QStringList checkRows() {
    QStringList found;
    for (const QString& row : rows())
      if (row.contains(u"[检查]"_s)) found << row;
    return found;
  }
  bool waitFor(const std::function<bool()>& done) { return waitUntil(done, kLoadTimeoutMs); }
  int rowSaying(const QString& text) {
    const QStringList shown = rows();
    for (int i = 0; i < shown.size(); ++i)
      if (shown[i].contains(text)) return i;
    return -1;
  }
  void click(int row) {
    const QModelIndex index = strip()->model()->index(row, 1);
    strip()->scrollTo(index);
    QTest::mouseClick(strip()->viewport(), Qt::LeftButton, {}, strip()->visualRect(index).center());
  }
  int caretLine(const char* pane) {
    return widget<QTextEdit>(pane)->textCursor().block().blockNumber() + 1;
  }
};

TEST_F(CheckRows, ListedApartFromThePagesMessagesKeptThroughRunAndLeadingToTheirLine) {
  putHtml(u"<!DOCTYPE html>\n<title>t</title>\n<p>一 <b>二</p>\n"_s);
  putCss(u"p {\n  colr: red;\n}\n"_s);
  // Before any page: the strip shows them without the browser engine.
  ASSERT_TRUE(waitFor([&] { return checkRows().size() == 2; })) << rows().join(u'\n').toStdString();
  EXPECT_EQ(browser(), nullptr);
  EXPECT_TRUE(strip()->isVisible());
  const QStringList found = checkRows();
  EXPECT_TRUE(found[0].startsWith(u"警告|[检查] "_s)) << found[0].toStdString();
  EXPECT_TRUE(found[0].contains(u"</b>"_s) && found[0].endsWith(u"|HTML 第3行"_s))
      << found[0].toStdString();
  EXPECT_TRUE(found[1].contains(u"colr"_s) && found[1].endsWith(u"|CSS 第2行"_s))
      << found[1].toStdString();

  putJs(u"console.log('页面的');"_s);
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_TRUE(waitFor([&] { return rowSaying(u"页面的"_s) >= 0; }));
  EXPECT_EQ(checkRows(), found);
  EXPECT_FALSE(cell(rowSaying(u"页面的"_s), 1).contains(u"[检查]"_s));

  click(rowSaying(u"colr"_s));
  EXPECT_GT(widget("RichTextBox2")->height(), 0);
  EXPECT_EQ(caretLine("RichTextBox2"), 2);
  click(rowSaying(u"</b>"_s));
  EXPECT_GT(widget("RichTextBox1")->height(), 0);
  EXPECT_EQ(caretLine("RichTextBox1"), 3);

  // Each check of a pane replaces that pane's rows only.
  putHtml(u"<!DOCTYPE html>\n<title>t</title>\n<p>一 <b>二</b></p>\n"_s);
  ASSERT_TRUE(waitFor([&] { return checkRows().size() == 1; })) << rows().join(u'\n').toStdString();
  EXPECT_EQ(checkRows(), QStringList{found[1]});

  // A pane too large to check says so, once, in place of its rows.
  putCss(u"p { color: red; }\n"_s.repeated(300'000));
  ASSERT_TRUE(waitFor([&] {
    return checkRows().size() == 1 && checkRows()[0].contains(u"4 MB"_s);
  })) << rows().join(u'\n').toStdString();
  EXPECT_TRUE(checkRows()[0].startsWith(u"信息|"_s));
  EXPECT_TRUE(checkRows()[0].endsWith(u"|CSS"_s));
}

}  // namespace
}  // namespace tavelin::testing
