// View, Line numbers hides and shows the gutters of all three panes without moving any control;
// Edit's Undo, Redo and Select All act on the pane the user sees.
#include <QTest>

#include "EditCommandsFixture.h"
#include "RichTextEdit.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using ViewLineNumbers = EditCommands;

TEST_F(ViewLineNumbers, TogglesEveryPanesGutterInsideItsRectangle) {
  const char* const panes[] = {"RichTextBox1", "RichTextBox2", "RichTextBox3"};
  ASSERT_TRUE(menu("mnuViewLineNumbers")->isChecked());
  const QRect htmlGeometry = html()->geometry();
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown again" : "hidden");
    choose("mnuViewLineNumbers");
    EXPECT_EQ(menu("mnuViewLineNumbers")->isChecked(), shown);
    for (const char* name : panes)
      EXPECT_EQ(widget<platform::RichTextEdit>(name)->lineNumbersShown(), shown) << name;
    EXPECT_EQ(html()->geometry(), htmlGeometry) << "the window's layout does not change";
  }
}

TEST_F(ViewLineNumbers, EditMenuUndoRedoAndSelectAll) {
  putHtml(u"<p>one</p>"_s);
  html()->textCursor().insertText(u"two"_s);
  ASSERT_EQ(htmlText(), u"two<p>one</p>"_s);
  choose("mnuEditUndo");
  EXPECT_EQ(htmlText(), u"<p>one</p>"_s);
  choose("mnuEditRedo");
  EXPECT_EQ(htmlText(), u"two<p>one</p>"_s);
  choose("mnuEditSelectAll");
  EXPECT_EQ(html()->textCursor().selectedText(), u"two<p>one</p>"_s);
  EXPECT_EQ(menu("mnuEditUndo")->shortcut(), QKeySequence(u"Ctrl+Z"_s));
  EXPECT_EQ(menu("mnuEditRedo")->shortcut(), QKeySequence(u"Ctrl+Y"_s));
  EXPECT_EQ(menu("mnuEditSelectAll")->shortcut(), QKeySequence(u"Ctrl+A"_s));
}

}  // namespace
}  // namespace tavelin::testing
