// The completion list in a real pane: what typing shows, the keys that choose and take a name,
// and the keys that stay the pane's own while no list is shown.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include "PaneCompletion.h"
#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::PaneCompletion;
using platform::RichTextEdit;

// Three panes in one window, the fixture's HTML pane plus the css and js members. Each is told
// about all three, so a list in one can offer names found in the others.
class CompletionPopup : public PaneFixture {
 protected:
  // The pane as the window's HTML pane, with CSS and JS panes beside it in one window.
  void SetUp() override {
    // The base SetUp runs first because the pane it makes is configured below.
    PaneFixture::SetUp();
    css.setSyntax(platform::Syntax::Css);
    css.switchWordWrapOff();
    js.setSyntax(platform::Syntax::JavaScript);
    js.switchWordWrapOff();
    pane->setSyntax(platform::Syntax::Html);
    // Every pane gets the same triple, including itself. That is how the CSS pane offers the HTML
    // pane's classes and the JS pane its ids.
    for (RichTextEdit* each : {pane.get(), &css, &js}) each->completeAcross(*pane, css, js);
    // Shown like the fixture's pane, since the tests check whether their lists are visible.
    css.show();
    js.show();
  }

  const QListWidget& listOf(RichTextEdit& edit) { return PaneCompletion::of(edit)->list(); }
  const QListWidget& list() { return listOf(*pane); }
  QStringList rows(RichTextEdit& edit) {
    QStringList out;
    // Rows are copied in list order, so comparisons such as {"card", "big"} also check the order
    // the names are offered in.
    for (int i = 0; i < listOf(edit).count(); ++i) out.append(listOf(edit).item(i)->text());
    return out;
  }
  void typeInto(RichTextEdit& edit, const QString& text) {
    // Each character is sent as its Latin-1 key, so the typed text must be plain ASCII.
    for (QChar ch : text) QTest::keyClick(&edit, ch.toLatin1());
  }
  void putCaretAtEnd(RichTextEdit& edit) {
    // setText is followed by this in every case that types at the end of the text.
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
  }

  RichTextEdit css, js;
};

TEST_F(CompletionPopup, TypingShowsAndNarrowsArrowsChooseEnterTakesInOneUndo) {
  pane->setText(u"<body>\n"_s);
  putCaretAtEnd(*pane);
  type(u"<d"_s);
  ASSERT_TRUE(list().isVisible());
  EXPECT_TRUE(rows(*pane).contains(u"div"_s));
  EXPECT_TRUE(rows(*pane).contains(u"dl"_s));
  type(u"i"_s);
  ASSERT_TRUE(list().isVisible());
  EXPECT_FALSE(rows(*pane).contains(u"dl"_s)) << "narrowed";
  const int div = rows(*pane).indexOf(u"div"_s);
  ASSERT_GE(div, 0);
  // Down is pressed once per row above "div", starting from the first row, so the current row must
  // land exactly on "div".
  for (int i = 0; i < div; ++i) QTest::keyClick(pane.get(), Qt::Key_Down);
  EXPECT_EQ(list().currentRow(), div);
  QTest::keyClick(pane.get(), Qt::Key_Return);
  EXPECT_FALSE(list().isVisible());
  EXPECT_EQ(pane->text(), u"<body>\n<div"_s) << "Enter takes the name, no line break";
  pane->document()->undo();
  EXPECT_EQ(pane->text(), u"<body>\n<di"_s) << "one Undo takes the name back";
}

// The tag the caret is in and the elements left open are read from the lines before the caret's.
TEST_F(CompletionPopup, LinesBeforeTheCaretsGiveItsTagAndTheOpenElement) {
  struct Case {
    const char* name;
    QString text;
    QString typed;
    QString offered;
  };
  // That is 4000 lines of closed paragraphs between the open <ol> and the caret, and "</" must
  // still offer "ol".
  const QString closedOnes = u"<p>x</p>\n"_s.repeated(2000);
  const Case cases[] = {
      {"attribute of a tag begun a line up", u"<input\n  "_s, u"ty"_s, u"type"_s},
      {"end tag of the element open lines up", u"<ul>\n  <li>one\n  </li>\n"_s, u"</"_s, u"ul"_s},
      {"end tag after many closed lines", u"<ol>\n"_s + closedOnes, u"</"_s, u"ol"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->setText(c.text);
    putCaretAtEnd(*pane);
    type(c.typed);
    ASSERT_TRUE(list().isVisible());
    EXPECT_TRUE(rows(*pane).contains(c.offered)) << rows(*pane).join(u' ').toStdString();
  }
}

TEST_F(CompletionPopup, EscClosesAndTabMovesTheFocusUnlessAListIsShown) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* next = new QWidget;
  next->setFocusPolicy(Qt::StrongFocus);
  // The pane is put in a real window with a focusable neighbour so that Tab has somewhere to move
  // the focus.
  pane->setParent(&window);
  layout->addWidget(pane.get());
  layout->addWidget(next);
  window.show();
  QApplication::setActiveWindow(&window);
  // Focus changes are checked only once the window is active, hence the wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  pane->setFocus();
  ASSERT_TRUE(pane->hasFocus());

  type(u"<p cla"_s);
  ASSERT_TRUE(list().isVisible());
  QTest::keyClick(pane.get(), Qt::Key_Escape);
  EXPECT_FALSE(list().isVisible());
  EXPECT_EQ(pane->text(), u"<p cla"_s);

  type(u"s"_s);
  ASSERT_TRUE(list().isVisible());
  // While a list is shown, Tab takes the chosen name, as Enter does, and the focus stays in the
  // pane.
  QTest::keyClick(pane.get(), Qt::Key_Tab);
  EXPECT_EQ(pane->text(), u"<p class"_s) << "Tab takes the name";
  EXPECT_TRUE(pane->hasFocus());

  QTest::keyClick(pane.get(), Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus()) << "with no list, Tab moves on";
  EXPECT_EQ(pane->text(), u"<p class"_s);
  // The pane is taken back out because the window, going out of scope, would otherwise delete a
  // child that the fixture's unique_ptr also owns.
  pane->setParent(nullptr);
}

TEST_F(CompletionPopup, CtrlSpaceAsksAndThePanesOfferEachOthersNames) {
  // Each text ends inside something that takes names: a class value, a CSS value, and a
  // getElementById string.
  pane->setText(u"<div id=\"main\" class=\"card big\"></div>\n<p class=\"w"_s);
  css.setText(u".wide {}\na { display: "_s);
  js.setText(u"function save() {}\ndocument.getElementById(\""_s);
  for (RichTextEdit* each : {pane.get(), &css, &js}) putCaretAtEnd(*each);

  EXPECT_FALSE(listOf(css).isVisible());
  QTest::keyClick(&css, Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(listOf(css).isVisible());
  EXPECT_TRUE(rows(css).contains(u"block"_s));
  QTest::keyClick(&css, Qt::Key_Escape);
  // "}." closes the rule and starts a class selector, so only the HTML pane's classes are offered,
  // in their order there.
  typeInto(css, u"}."_s);
  ASSERT_TRUE(listOf(css).isVisible());
  EXPECT_EQ(rows(css), (QStringList{u"card"_s, u"big"_s})) << "the HTML pane's classes";

  // The "w" already typed plus "i" makes "wi", which leaves only "wide" from the CSS pane.
  typeInto(*pane, u"i"_s);
  EXPECT_EQ(rows(*pane), QStringList{u"wide"_s}) << "the CSS pane's classes";
  QTest::keyClick(pane.get(), Qt::Key_Return);
  EXPECT_TRUE(pane->text().endsWith(u"<p class=\"wide"_s));

  typeInto(js, u"m"_s);
  EXPECT_EQ(rows(js), QStringList{u"main"_s}) << "the HTML pane's ids";
  QTest::keyClick(&js, Qt::Key_Tab);
  EXPECT_TRUE(js.text().endsWith(u"getElementById(\"main"_s));
}

TEST_F(CompletionPopup, OffOrOnAHugeLineNoListShowsAndKeysStayThePanes) {
  pane->setCompletionOn(false);
  type(u"<di"_s);
  EXPECT_FALSE(list().isVisible());
  QTest::keyClick(pane.get(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(list().isVisible());
  pane->setCompletionOn(true);

  // A minified page's one line: the caret's line is not lexed, nothing is offered.
  pane->setText(QString(1'000'000, u'x') + u"<"_s);
  putCaretAtEnd(*pane);
  type(u"d"_s);
  EXPECT_FALSE(list().isVisible());
  EXPECT_TRUE(pane->text().endsWith(u"<d"_s));
}

}  // namespace
}  // namespace tavelin::testing
