// The page's console under the preview: what the page logs and the errors it throws, each with
// the pane and line it comes from; a click on a message takes the user to that line.
#include <QAction>
#include <QClipboard>
#include <QEventLoop>
#include <QHeaderView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include "EventWait.h"
#include "PreviewFixture.h"
#include "preview/ConsoleStrip.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class ConsoleStrip : public Preview {
 protected:
  QTreeView* strip() { return mainWindow().findChild<QTreeView*>(u"WebBrowser1Console"_s); }
  QString cell(int row, int column) {
    return strip()->model()->index(row, column).data().toString();
  }
  int rowCount() { return strip() ? strip()->model()->rowCount() : 0; }
  // Each row as "level|message|place".
  QStringList rows() {
    QStringList shown;
    for (int i = 0; i < rowCount(); ++i)
      shown << cell(i, 0) + u'|' + cell(i, 1) + u'|' + cell(i, 2);
    return shown;
  }
  bool waitForRows(int count) {
    return waitUntil([&] { return rowCount() >= count; }, kLoadTimeoutMs);
  }
  QModelIndex rowSaying(const QString& text) {
    for (int i = 0; i < rowCount(); ++i)
      if (cell(i, 1).contains(text)) return strip()->model()->index(i, 1);
    return {};
  }
  void click(const QModelIndex& index) {
    strip()->scrollTo(index);
    QTest::mouseClick(strip()->viewport(), Qt::LeftButton, {}, strip()->visualRect(index).center());
  }
  QAction* stripAction(const char* name) {
    for (QAction* action : strip()->actions())
      if (action->objectName() == QLatin1String(name)) return action;
    ADD_FAILURE() << "no action " << name;
    return nullptr;
  }
  static bool untilInRunningLoop(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    look.start(100);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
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
  const QModelIndex error = rowSaying(u"undefinedFunction"_s);
  ASSERT_TRUE(error.isValid()) << rows().join(u'\n').toStdString();
  EXPECT_EQ(cell(error.row(), 0), u"错误"_s);
  EXPECT_EQ(cell(error.row(), 2), u"JS 第3行"_s);

  click(error);
  EXPECT_GT(widget("RichTextBox3")->height(), 0);
  EXPECT_EQ(widget("RichTextBox1")->height(), 0);
  EXPECT_EQ(caretLine("RichTextBox3"), 3);
  EXPECT_TRUE(widget("RichTextBox3")->hasFocus() || !QApplication::activeWindow());

  click(rowSaying(u"来自HTML"_s));
  EXPECT_GT(widget("RichTextBox1")->height(), 0);
  EXPECT_EQ(caretLine("RichTextBox1"), 7);
}

// Every kind of error leads to the pane and line it comes from, a script the engine could not
// even read included: a block left open is reported where the script ends.
TEST_F(ConsoleStrip, EveryKindOfErrorNamesThePaneItComesFrom) {
  struct Case {
    const char* name;
    const char* html;
    const char* js;
    const char* says;
    const char* place;
    const char* pane;
    int line;
  };
  const QString page = u"<!DOCTYPE html>\n<html>\n<body>\n<p>x</p>\n</body>\n</html>\n"_s;
  const Case cases[] = {
      {"block_left_open_in_the_js_pane", nullptr, "var a = 1;\nfunction g() {", "Unexpected end",
       "JS 第2行", "RichTextBox3", 2},
      {"block_left_open_before_a_last_line_end", nullptr, "function g() {\n  if (1) {\n",
       "Unexpected end", "JS 第3行", "RichTextBox3", 3},
      {"syntax_error_inside_the_js_pane", nullptr, "var a = 1;\nvar = ;\nvar b;", "Unexpected",
       "JS 第2行", "RichTextBox3", 2},
      {"error_thrown_later_in_the_js_pane", nullptr,
       "setTimeout(() => {\n  throw new Error('稍后');\n}, 0);", "稍后", "JS 第2行", "RichTextBox3",
       2},
      {"syntax_error_in_a_script_of_the_html_pane",
       "<!DOCTYPE html>\n<html>\n<body>\n<script>\nvar = ;\n</script>\n</body>\n</html>\n", "",
       "Unexpected", "HTML 第5行", "RichTextBox1", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putHtml(c.html ? QString::fromUtf8(c.html) : page);
    putJs(QString::fromUtf8(c.js));
    ASSERT_TRUE(runAndWaitForPage());
    ASSERT_TRUE(
        waitUntil([&] { return rowSaying(QString::fromUtf8(c.says)).isValid(); }, kLoadTimeoutMs))
        << rows().join(u'\n').toStdString();
    const QModelIndex error = rowSaying(QString::fromUtf8(c.says));
    EXPECT_EQ(cell(error.row(), 2), QString::fromUtf8(c.place)) << rows().join(u'\n').toStdString();
    click(error);
    EXPECT_GT(widget(c.pane)->height(), 0);
    EXPECT_EQ(caretLine(c.pane), c.line);
  }
}

TEST_F(ConsoleStrip, TakesNoRoomWhileEmptyAndEveryRunStartsItEmpty) {
  putHtml(u"<!DOCTYPE html>\n<p>安静的页面</p>"_s);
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

// A page that logs without end costs the window a bounded strip: the newest rows stay, and the
// strip says how many went.
TEST_F(ConsoleStrip, KeepsTheNewestRowsAndSaysHowManyWent) {
  constexpr int kLogged = 20000;
  putHtml(u"<!DOCTYPE html>\n<p>多话的页面</p>"_s);
  putJs(
      u"for (let i = 1; i <= %1; ++i) console.log('第' + i + '条');\n"
      u"console.log('完');"_s.arg(kLogged));
  clickRun();
  // A test's usual wait sleeps between its looks, and the engine hands on a message at each
  // turn of the event loop: a flood of messages needs the loop running without pause.
  ASSERT_TRUE(untilInRunningLoop(
      [&] { return rowCount() > 0 && cell(rowCount() - 1, 1) == u"完"_s; }, 120000))
      << rowCount();
  const int kept = int(platform::ConsoleStrip::kKeptRows);
  EXPECT_EQ(rowCount(), kept);
  EXPECT_EQ(cell(kept - 1, 1), u"完"_s);
  EXPECT_EQ(cell(kept - 2, 1), u"第%1条"_s.arg(kLogged));
  EXPECT_EQ(cell(0, 1), u"第%1条"_s.arg(kLogged - kept + 2));
  const QString header = strip()->model()->headerData(1, Qt::Horizontal).toString();
  EXPECT_TRUE(header.contains(QString::number(kLogged + 1 - kept))) << header.toStdString();

  // The next Run starts over.
  putJs(u"console.log('新的');"_s);
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_TRUE(waitForRows(1));
  EXPECT_EQ(rows(), QStringList{u"信息|新的|JS 第1行"_s});
  EXPECT_EQ(strip()->model()->headerData(1, Qt::Horizontal).toString(), u"消息"_s);
}

TEST_F(ConsoleStrip, ContextMenuCopiesOneMessageOrAllAndClears) {
  const QString longMessage = u"很长的消息 "_s.repeated(300) + u"\n第二行"_s;
  putHtml(u"<!DOCTYPE html>\n<p>页面</p>"_s);
  putJs(u"console.log('一');\nconsole.warn(%1);\n"_s.arg(
      u"'"_s + QString(longMessage).replace(u"\n"_s, u"\\n"_s) + u"'"_s));
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_TRUE(waitForRows(2));
  EXPECT_EQ(strip()->contextMenuPolicy(), Qt::ActionsContextMenu);

  // The whole of a long message can be read where the row shows only its start.
  const QModelIndex warning = rowSaying(u"很长的消息"_s);
  const QString tip = warning.data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tip.contains(u"第二行"_s)) << tip.left(200).toStdString();
  EXPECT_TRUE(tip.contains(u"white-space:pre-wrap"_s));

  strip()->selectionModel()->select(
      warning, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  stripAction("copyMessage")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), u"警告\t"_s + longMessage + u"\tJS 第2行"_s);

  stripAction("copyAll")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(),
            u"信息\t一\tJS 第1行\n警告\t"_s + longMessage + u"\tJS 第2行"_s);

  stripAction("clearMessages")->trigger();
  EXPECT_EQ(rowCount(), 0);
  EXPECT_FALSE(strip()->isVisible());
}

// The engine's own pages (its error pages) and its notes about its own code are not the page's.
TEST(ConsoleStripFilter, LeavesOutTheEnginesOwnPages) {
  struct Case {
    const char* source;
    const char* message;
    bool left;
  };
  const Case cases[] = {
      {"chrome-error://chromewebdata/", "Uncaught TypeError: x", true},
      {"chrome://resources/js/util.js", "anything", true},
      {"devtools://devtools/bundled/x.js", "anything", true},
      {"", "crbug/1173575, non-JS module files deprecated.", true},
      {"tavelin://preview/test.html", "crbug/1 is what I logged", false},
      {"tavelin://preview/test.html", "Uncaught ReferenceError: f is not defined", false},
      {"https://example.com/a.js", "hello", false},
      {"", "hello", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ConsoleStrip::fromTheEngineItself(QString::fromUtf8(c.source),
                                                          QString::fromUtf8(c.message)),
              c.left)
        << c.source << " " << c.message;
}

}  // namespace
}  // namespace tavelin::testing
