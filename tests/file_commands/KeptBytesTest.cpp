// A file whose text does not encode back to the bytes it was read from (here Shift_JIS with NEC
// and IBM forms of characters the encoder writes in their JIS form) is saved with those bytes in
// every line nobody edited, whatever was edited around them. Where the bytes cannot be kept, Save
// asks once before it writes them differently.
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "FileCommandsFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::MessageBox;

const QByteArray kHead = "<meta charset=\"shift_jis\">\n";
// U+2235 U+2220 U+2252 in NEC row 13 and U+529C as an IBM extension, then HIRAGANA A.
const QByteArray kKept = "<p>\x87\x9A\x87\x97\x87\x90 \xED\x68 \x82\xA0</p>\n";
const QByteArray kKeptAsEncoded = "<p>\x81\xE6\x81\xDA\x81\xE0 \xFA\x85 \x82\xA0</p>\n";
const QByteArray kTail = "<p>end</p>\n";

struct Edit {
  const char* name;
  std::function<void(QTextEdit*)> edit;
  QByteArray saved;
};
void PrintTo(const Edit& c, std::ostream* os) { *os << c.name; }

void caretAtLine(QTextEdit* pane, int line, QTextCursor::MoveOperation where) {
  QTextCursor cursor(pane->document()->findBlockByNumber(line));
  cursor.movePosition(where);
  pane->setTextCursor(cursor);
}

const Edit kEdits[] = {
    {"nothing_edited", [](QTextEdit*) {}, kHead + kKept + kTail},
    {"a_line_after_it_edited",
     [](QTextEdit* pane) {
       caretAtLine(pane, 2, QTextCursor::EndOfBlock);
       QTest::keyClicks(pane, u"!"_s);
     },
     kHead + kKept + "<p>end</p>!\n"},
    {"a_line_put_in_before_it",
     [](QTextEdit* pane) {
       caretAtLine(pane, 1, QTextCursor::StartOfBlock);
       QTest::keyClicks(pane, u"<hr>"_s);
       QTest::keyClick(pane, Qt::Key_Return);
     },
     kHead + "<hr>\n" + kKept + kTail},
    {"the_line_before_it_deleted",
     [](QTextEdit* pane) {
       QTextCursor cursor(pane->document()->firstBlock());
       cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
       cursor.removeSelectedText();
     },
     kKept + kTail},
    {"it_edited_and_the_edit_undone",
     [](QTextEdit* pane) {
       caretAtLine(pane, 1, QTextCursor::EndOfBlock);
       QTest::keyClicks(pane, u"!"_s);
       pane->undo();
     },
     kHead + kKept + kTail},
    // The edited line is written as the encoding writes its characters.
    {"it_edited",
     [](QTextEdit* pane) {
       caretAtLine(pane, 1, QTextCursor::EndOfBlock);
       QTest::keyClicks(pane, u"!"_s);
     },
     kHead + kKeptAsEncoded.chopped(1) + "!\n" + kTail},
};

class KeptBytes : public FileCommands, public ::testing::WithParamInterface<Edit> {};

TEST_P(KeptBytes, SaveWritesTheBytesReadForEveryLineNobodyEdited) {
  const QString file = path(u"page.html"_s);
  writeFile(file, kHead + kKept + kTail);
  dialog.answerFile(file);
  chooseMenu("mnuFileOpen");
  ASSERT_EQ(pane(kHtml)->toPlainText(),
            u"<meta charset=\"shift_jis\">\n<p>∵∠≒ 劜 あ</p>\n<p>end</p>\n"_s);

  GetParam().edit(pane(kHtml));
  chooseMenu("mnuFileSave");

  EXPECT_EQ(bytesOf(file).toHex(' '), GetParam().saved.toHex(' '));
  EXPECT_TRUE(messageBox.questions.empty());
  EXPECT_TRUE(messageBox.notices.empty());
  EXPECT_TRUE(messageBox.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(FileCommands, KeptBytes, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Where Open found bytes it cannot keep, it said from which line Save writes them differently;
// Save asks before the first write, and again after a No.
TEST_F(FileCommands, SaveAsksOnceBeforeWritingBytesItCouldNotKeep) {
  const QString file = path(u"page.html"_s);
  writeFile(file, "<p>one</p>\n<p>two</p>\n");
  dialog.answerFile(file);
  chooseMenu("mnuFileOpen");
  platform::RichTextPane& html = qtWindow().pane("RichTextBox1");
  formats::TextFileFormat format = html.fileFormat();
  format.changesFromLine = 2;
  html.setFileFormat(format);
  typeAtEnd(kHtml, u"<p>three</p>"_s);

  messageBox.answer(MessageBox::No);
  chooseMenu("mnuFileSave");
  ASSERT_EQ(messageBox.questions.size(), 1u);
  EXPECT_TRUE(messageBox.questions[0].text.contains(u"第 2 行"_s))
      << messageBox.questions[0].text.toStdString();
  EXPECT_EQ(bytesOf(file), "<p>one</p>\n<p>two</p>\n");
  EXPECT_EQ(form->blnHtmlDirty, editor::vbTrue);

  messageBox.answer(MessageBox::Yes);
  chooseMenu("mnuFileSave");
  EXPECT_EQ(messageBox.questions.size(), 2u);
  EXPECT_EQ(bytesOf(file), "<p>one</p>\n<p>two</p>\n<p>three</p>");

  typeAtEnd(kHtml, u"!"_s);
  chooseMenu("mnuFileSave");
  EXPECT_EQ(messageBox.questions.size(), 2u);
  EXPECT_EQ(bytesOf(file), "<p>one</p>\n<p>two</p>\n<p>three</p>!");
}

}  // namespace
}  // namespace tavelin::testing
