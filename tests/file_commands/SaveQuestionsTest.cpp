// The two questions Save asks before it writes: when another program changed the file since the
// pane read or wrote it, and when the text holds a character the file's encoding cannot hold.
// Each answer either writes or leaves the file and the pane exactly as they were.
#include <fcntl.h>
#include <sys/stat.h>

#include <QPushButton>
#include <QStringEncoder>
#include <functional>
#include <memory>

#include "FileCommandsFixture.h"
#include "Links.h"
#include "ScopedEnvironment.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::MessageBox;

void setModified(const QString& file, time_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

// ---- Changed on disk ----

struct DiskChange {
  const char* name;
  bool opened;                               // the pane read the file; else it wrote it by Save As
  void (*change)(const QString& file);       // what another program does to it meanwhile
  std::optional<MessageBox::Answer> answer;  // nothing: Save asks no question
  bool overwritten;                          // the file holds the pane's text after Save
};
void PrintTo(const DiskChange& c, std::ostream* os) { *os << c.name; }

void rewrite(const QString& file) { FileCommands::writeFile(file, "<p>他们的版本，长一些</p>"); }
// The same number of bytes as the pane wrote, and a later time.
void rewriteSameSize(const QString& file) {
  QByteArray bytes = bytesOf(file);
  bytes[0] = 'X';
  FileCommands::writeFile(file, bytes);
}
// The same size and, put back afterwards, the same modification time: only the content tells.
void rewriteSameSizeAndTime(const QString& file) {
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
  rewriteSameSize(file);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}
void touch(const QString& file) { setModified(file, ::time(nullptr) + 60); }
void remove(const QString& file) { ASSERT_TRUE(QFile::remove(file)); }

const DiskChange kDiskChanges[] = {
    {"rewritten_overwrite_on_yes", false, rewrite, MessageBox::Yes, true},
    {"rewritten_keep_theirs_on_no", false, rewrite, MessageBox::No, false},
    {"rewritten_since_open_keep_theirs_on_no", true, rewrite, MessageBox::No, false},
    {"same_size_new_content_is_told_by_its_content", false, rewriteSameSize, MessageBox::No, false},
    {"same_size_and_time_put_back_is_told_by_its_content", true, rewriteSameSizeAndTime,
     MessageBox::No, false},
    {"touched_only_asks_nothing", true, touch, std::nullopt, true},
    {"deleted_asks_nothing_and_writes_it_anew", false, remove, std::nullopt, true},
    {"unchanged_asks_nothing", true, [](const QString&) {}, std::nullopt, true},
};

class ChangedOnDisk : public FileCommands, public ::testing::WithParamInterface<DiskChange> {};

TEST_P(ChangedOnDisk, SaveAsksBeforeOverwritingAnotherProgramsChange) {
  const DiskChange& c = GetParam();
  const QString file = path(u"page.html"_s);
  if (c.opened) {
    writeFile(file, "<p>读入的</p>");
    setModified(file, ::time(nullptr) - 3600);  // long before: its time alone tells
    dialog.answerFile(file);
    chooseMenu("mnuFileOpen");
  } else {
    typeAtEnd(kHtml, u"<p>第一版</p>"_s);
    dialog.answerFile(file);
    chooseMenu("mnuFileSaveAs");
  }
  ASSERT_EQ(form->strHtmlFile, file);
  typeAtEnd(kHtml, u"<p>又改了</p>"_s);
  c.change(file);
  const QByteArray theirs = bytesOf(file);
  const QString ours = qtWindow().pane("RichTextBox1").text();
  if (c.answer) messageBox.answer(*c.answer);

  chooseMenu("mnuFileSave");

  ASSERT_EQ(messageBox.questions.size(), c.answer ? 1u : 0u);
  if (c.answer) {
    EXPECT_TRUE(messageBox.questions[0].text.contains(file));
    EXPECT_TRUE(messageBox.questions[0].text.contains(u"其他程序"_s));
  }
  EXPECT_EQ(bytesOf(file), c.overwritten ? ours.toUtf8() : theirs);
  EXPECT_EQ(form->blnHtmlDirty, c.overwritten ? editor::vbFalse : editor::vbTrue);
  EXPECT_EQ(caption(kHtml), c.overwritten ? u"HTML代码编辑区"_s : u"HTML代码编辑区(未保存)"_s);
  EXPECT_EQ(qtWindow().pane("RichTextBox1").text(), ours);

  // What Save wrote is now what the pane knows of the file: the next Save asks nothing.
  if (c.overwritten) {
    typeAtEnd(kHtml, u"!"_s);
    chooseMenu("mnuFileSave");
    EXPECT_EQ(messageBox.questions.size(), c.answer ? 1u : 0u);
    EXPECT_EQ(bytesOf(file), (ours + u"!"_s).toUtf8());
  }
}

INSTANTIATE_TEST_SUITE_P(FileCommands, ChangedOnDisk, ::testing::ValuesIn(kDiskChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A character the encoding cannot hold ----

// A GBK page as Windows editors write them: declared, with CRLF line ends.
const QString kGbkPage =
    u"<html><head><meta charset=\"gbk\"><title>中文</title></head>\r\n<body>\r\n<p>你好</p>\r\n"
    u"</body></html>\r\n"_s;

struct EncodingCase {
  const char* name;
  bool saveAs;
  MessageBox::Answer answer;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

const EncodingCase kEncodingCases[] = {
    {"save_yes_writes_utf8_with_the_same_line_ends", false, MessageBox::Yes},
    {"save_no_writes_nothing", false, MessageBox::No},
    {"save_as_yes_writes_utf8_with_the_same_line_ends", true, MessageBox::Yes},
    {"save_as_no_writes_nothing", true, MessageBox::No},
};

class UnencodableCharacter : public FileCommands,
                             public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(UnencodableCharacter, SaveSaysWhichAndWhereAndNeverWritesAStandIn) {
  const EncodingCase& c = GetParam();
  const QString file = path(u"page.html"_s);
  QStringEncoder gbk("GBK");
  const QByteArray original = gbk(kGbkPage);
  writeFile(file, original);
  dialog.answerFile(file);
  chooseMenu("mnuFileOpen");
  ASSERT_EQ(qtWindow().pane("RichTextBox1").fileFormat().encoding, "GBK");

  // At the start of the third line: "😀" is no GBK character, "好" is.
  QTextCursor cursor(pane(kHtml)->document()->findBlockByNumber(2));
  pane(kHtml)->setTextCursor(cursor);
  type(pane(kHtml), u"好😀"_s);
  const QString target = c.saveAs ? path(u"copy.html"_s) : file;
  if (c.saveAs) dialog.answerFile(target);
  messageBox.answer(c.answer);

  chooseMenu(c.saveAs ? "mnuFileSaveAs" : "mnuFileSave");

  ASSERT_EQ(messageBox.questions.size(), 1u);
  const QString question = messageBox.questions[0].text;
  for (const QString& part : {u"第 3 行"_s, u"😀"_s, u"U+1F600"_s, u"GBK"_s, u"UTF-8"_s})
    EXPECT_TRUE(question.contains(part)) << question.toStdString();
  QString expected = kGbkPage;
  expected.insert(expected.indexOf(u"<p>"), u"好😀"_s);
  EXPECT_EQ(bytesOf(file), c.answer == MessageBox::Yes && !c.saveAs ? expected.toUtf8() : original);
  if (c.saveAs) {
    EXPECT_EQ(bytesOf(target),
              c.answer == MessageBox::Yes ? expected.toUtf8() : QByteArrayLiteral("<missing>"));
  }
  EXPECT_EQ(form->blnHtmlDirty, c.answer == MessageBox::Yes ? editor::vbFalse : editor::vbTrue);
  EXPECT_EQ(form->strHtmlFile, c.answer == MessageBox::Yes ? target : file);
}

INSTANTIATE_TEST_SUITE_P(FileCommands, UnencodableCharacter, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Run asks nothing about such a character: the preview file takes the page as UTF-8 then, and
// the page's own file and format stay as they were.
class RunWithUnencodableCharacter : public FileCommands {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    home_ = std::make_unique<ScopedEnvironment>("HOME", QFile::encodeName(path(u"home"_s)));
    FileCommands::SetUp();
  }
  void TearDown() override {
    FileCommands::TearDown();
    home_.reset();
  }
  std::unique_ptr<ScopedEnvironment> home_;
};

TEST_F(RunWithUnencodableCharacter, WritesThePreviewAsUtf8AndAsksNothing) {
  const QString file = path(u"page.html"_s);
  QStringEncoder gbk("GBK");
  const QByteArray original = gbk(kGbkPage);
  writeFile(file, original);
  dialog.answerFile(file);
  chooseMenu("mnuFileOpen");
  const formats::TextFileFormat format = qtWindow().pane("RichTextBox1").fileFormat();
  pane(kHtml)->setTextCursor(QTextCursor(pane(kHtml)->document()->findBlockByNumber(2)));
  type(pane(kHtml), u"😀"_s);

  QTest::mouseClick(widget<QPushButton>("Command1"), Qt::LeftButton);

  EXPECT_TRUE(messageBox.questions.empty());
  EXPECT_TRUE(messageBox.failures.empty()) << messageBox.failures.front().text.toStdString();
  QString expected = kGbkPage;
  expected.insert(expected.indexOf(u"<p>"), u"😀"_s);
  EXPECT_EQ(bytesOf(editor::PreviewFile()), expected.toUtf8());
  EXPECT_EQ(qtWindow().pane("RichTextBox1").fileFormat(), format);
  EXPECT_EQ(bytesOf(file), original);
}

}  // namespace
}  // namespace tavelin::testing
