// Find, Replace and Go to line from the Edit menu's keys: one non-modal dialog working in the
// pane the user sees, saying in itself what it did not find and which pattern it cannot use.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "EditCommandsFixture.h"
#include "EventWait.h"
#include "FindReplaceDialog.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class FindReplace : public EditCommands {
 protected:
  void SetUp() override {
    EditCommands::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
  }
  // Shows a pane by its label, puts text in it and gives it the focus.
  QTextEdit* showPane(const char* label, const char* pane, const QString& text) {
    QTest::mouseClick(widget(label), Qt::LeftButton);
    qtWindow().pane(pane).setText(text);
    auto* edit = widget<QTextEdit>(pane);
    edit->setFocus();
    EXPECT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    return edit;
  }
  // Presses a key where the focus is, as the user does.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
  }
  platform::FindReplaceDialog* findDialog() { return qtWindow().findReplaceDialog(); }
  template <class T>
  T* part(const char* name) {
    auto* found = findDialog()->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Types into a field of the dialog and presses Enter there.
  void enter(const char* field, const QString& text) {
    auto* edit = part<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QString status() { return part<QLabel>("status")->text(); }
};

TEST_F(FindReplace, CtrlFFindsInTheShownPaneAndSaysInTheDialogWhatIsNotThere) {
  const QString cssText = u"a { color: red }\nb { color: blue }"_s;
  putHtml(u"color in the html pane"_s);
  QTextEdit* css = showPane("Label4", "RichTextBox2", cssText);
  key(Qt::Key_F);
  ASSERT_NE(findDialog(), nullptr);
  ASSERT_TRUE(findDialog()->isVisible());
  EXPECT_FALSE(findDialog()->isModal());
  EXPECT_EQ(findDialog()->windowTitle(), u"查找"_s);
  EXPECT_FALSE(part<QLineEdit>("replaceText")->isVisible());

  enter("findText", u"color"_s);
  EXPECT_EQ(css->textCursor().selectionStart(), 4);
  EXPECT_EQ(css->textCursor().selectedText(), u"color"_s);
  QTest::keyClick(part<QLineEdit>("findText"), Qt::Key_Return);
  EXPECT_EQ(css->textCursor().selectionStart(), 21) << "the next one";
  QTest::mouseClick(part<QPushButton>("findPrevious"), Qt::LeftButton);
  EXPECT_EQ(css->textCursor().selectionStart(), 4);
  EXPECT_TRUE(html()->textCursor().selectedText().isEmpty()) << "the hidden HTML pane untouched";

  enter("findText", u"margin"_s);
  EXPECT_EQ(status(), u"找不到“margin”。"_s);
  EXPECT_TRUE(messageBox.failures.empty()) << "said in the dialog, not in a message box";
  EXPECT_EQ(css->textCursor().selectionStart(), 4) << "the selection stays";
  EXPECT_EQ(css->toPlainText(), cssText);
}

TEST_F(FindReplace, PatternThatCannotCompileIsReportedInTheDialog) {
  QTextEdit* html = showPane("Label1", "RichTextBox1", u"<p>(text)</p>"_s);
  key(Qt::Key_F);
  ASSERT_NE(findDialog(), nullptr);
  part<QCheckBox>("regularExpression")->setChecked(true);
  enter("findText", u"(text"_s);
  EXPECT_TRUE(status().startsWith(u"正则表达式有误"_s)) << status().toStdString();
  EXPECT_TRUE(messageBox.failures.empty());
  EXPECT_FALSE(html->textCursor().hasSelection());
  // The same text as plain text is found; the options are the user's to change.
  part<QCheckBox>("regularExpression")->setChecked(false);
  EXPECT_TRUE(status().isEmpty()) << "a changed option clears what was said";
  QTest::keyClick(part<QLineEdit>("findText"), Qt::Key_Return);
  EXPECT_EQ(html->textCursor().selectedText(), u"(text"_s);
}

// Enter runs the search wherever the focus is in the dialog: a pattern that cannot compile is
// named at once, not at the next click on a button.
TEST_F(FindReplace, EnterOnAnOptionSaysAtOnceThatThePatternCannotCompile) {
  showPane("Label1", "RichTextBox1", u"<p>(text)</p>"_s);
  key(Qt::Key_F);
  ASSERT_NE(findDialog(), nullptr);
  part<QLineEdit>("findText")->setText(u"(text"_s);
  auto* regular = part<QCheckBox>("regularExpression");
  QTest::mouseClick(regular, Qt::LeftButton);
  ASSERT_TRUE(regular->isChecked());
  regular->setFocus();
  QTest::keyClick(regular, Qt::Key_Return);
  EXPECT_TRUE(status().startsWith(u"正则表达式有误"_s)) << status().toStdString();
}

// One dialog for three pages, each at its own size, opening over the window on its screen.
TEST_F(FindReplace, DialogTakesEachPagesSizeAndOpensOverTheWindow) {
  showPane("Label1", "RichTextBox1", u"one\ntwo"_s);
  key(Qt::Key_F);
  ASSERT_NE(findDialog(), nullptr);
  QApplication::processEvents();
  const QSize find = findDialog()->size();
  const QRect window = mainWindow().frameGeometry();
  EXPECT_TRUE(window.contains(findDialog()->frameGeometry().center()))
      << findDialog()->frameGeometry().x() << "," << findDialog()->frameGeometry().y();
  const QRect screen = mainWindow().screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(findDialog()->frameGeometry().topLeft()));

  menuAction("mnuEditReplace")->trigger();
  QApplication::processEvents();
  const QSize replace = findDialog()->size();
  EXPECT_GT(replace.height(), find.height());
  menuAction("mnuEditGoTo")->trigger();
  QApplication::processEvents();
  EXPECT_LT(findDialog()->size().height(), replace.height());
  menuAction("mnuEditFind")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(findDialog()->size(), find);
}

TEST_F(FindReplace, CtrlHReplacesOneByOneAndAllAsOneUndoStep) {
  const QString page = u"<li>Item</li>\n<li>item</li>\n<li>ITEM</li>"_s;
  QTextEdit* js = showPane("Label5", "RichTextBox3", page);
  key(Qt::Key_H);
  ASSERT_NE(findDialog(), nullptr);
  EXPECT_EQ(findDialog()->windowTitle(), u"替换"_s);
  part<QLineEdit>("findText")->setText(u"item"_s);
  part<QLineEdit>("replaceText")->setText(u"entry"_s);
  part<QCheckBox>("matchCase")->setChecked(true);

  // Replace first finds, then replaces what it found and finds the next.
  QTest::mouseClick(part<QPushButton>("replace"), Qt::LeftButton);
  EXPECT_EQ(js->toPlainText(), page) << "nothing replaced before a match is selected";
  EXPECT_EQ(js->textCursor().selectionStart(), 18);
  QTest::mouseClick(part<QPushButton>("replace"), Qt::LeftButton);
  EXPECT_EQ(js->toPlainText(), u"<li>Item</li>\n<li>entry</li>\n<li>ITEM</li>"_s);

  part<QCheckBox>("matchCase")->setChecked(false);
  QTest::mouseClick(part<QPushButton>("replaceAll"), Qt::LeftButton);
  EXPECT_EQ(js->toPlainText(), u"<li>entry</li>\n<li>entry</li>\n<li>entry</li>"_s);
  EXPECT_EQ(status(), u"已替换 2 处。"_s);
  EXPECT_EQ(form->blnJsDirty, editor::vbTrue);
  js->document()->undo();
  EXPECT_EQ(js->toPlainText(), u"<li>Item</li>\n<li>entry</li>\n<li>ITEM</li>"_s)
      << "one Undo takes back Replace All whole";
}

TEST_F(FindReplace, CtrlGGoesToALineOrSaysWhichLinesThereAre) {
  QTextEdit* html = showPane("Label1", "RichTextBox1", u"one\ntwo\nthree"_s);
  key(Qt::Key_G);
  ASSERT_NE(findDialog(), nullptr);
  EXPECT_EQ(findDialog()->windowTitle(), u"转到行"_s);
  enter("lineNumber", u"9"_s);
  EXPECT_EQ(status(), u"请输入 1 到 3 之间的行号。"_s);
  EXPECT_TRUE(findDialog()->isVisible());
  enter("lineNumber", u"3"_s);
  EXPECT_EQ(html->textCursor().position(), 8);
  EXPECT_FALSE(findDialog()->isVisible()) << "done once the caret is there";
}

}  // namespace
}  // namespace tavelin::testing
