// The real window with a real store in a folder of the test's own: typed text is kept once typing
// stops, a saved pane's snapshot goes, a normal exit leaves nothing; at start, what a program that
// did not end normally left behind comes back into its panes, or goes when the user declines.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>

#include "RecoveryTestSupport.h"
#include "RegularFile.h"
#include "file_commands/FileCommandsFixture.h"

using namespace Qt::StringLiterals;

namespace tavelin::testing {
namespace {

using formats::PaneSnapshot;
using platform::MessageBox;
using platform::QtSnapshotStore;

class RecoveryTest : public FileCommands {
 protected:
  QString root() { return snapshots.root(); }
  QString kept(const char* pane) {
    return snapshots.sessionFolder() + u'/' + QString::fromLatin1(pane) + u".snapshot"_s;
  }
  std::optional<PaneSnapshot> snapshotIn(const QString& path) {
    return PaneSnapshot::fromBytes(bytesOf(path));
  }

  // Every write and removal of the window's store, from before the window starts.
  QSignalSpy done{&snapshots, &QtSnapshotStore::done};
};

TEST_F(RecoveryTest, typedTextIsKeptOnceTypingStops) {
  typeAtEnd(kCss, u"h1 { color: red }"_s);
  QElapsedTimer sinceTyping;
  sinceTyping.start();
  QCoreApplication::processEvents();
  EXPECT_EQ(entriesUnder(root()), QStringList()) << "nothing is written while the user types";

  ASSERT_TRUE(waitDone(done));
  EXPECT_GE(sinceTyping.elapsed(), 1500) << "kept only once typing has stopped for a while";
  EXPECT_TRUE(done[0][0].toBool());
  const auto css = snapshotIn(kept("css"));
  ASSERT_TRUE(css.has_value());
  EXPECT_EQ(css->text, u"h1 { color: red }"_s);
  EXPECT_FALSE(css->hasFile);
  EXPECT_FALSE(QFileInfo::exists(kept("html"))) << "a clean pane has nothing to keep";
  EXPECT_FALSE(QFileInfo::exists(kept("js")));
}

// While another pane's text is unsaved, a saved pane's snapshot keeps its file alone, so that a
// restore binds every pane; once no text is unsaved, nothing is kept.
TEST_F(RecoveryTest, aSavedPaneKeepsOnlyItsFileWhileAnotherIsUnsaved) {
  typeAtEnd(kHtml, u"<p>page</p>"_s);
  typeAtEnd(kJs, u"let x;"_s);
  ASSERT_TRUE(waitDone(done, 2));
  ASSERT_TRUE(QFileInfo::exists(kept("html")));

  dialog.answerFile(path(u"page.html"_s));
  chooseMenu("mnuFileSave");
  ASSERT_EQ(readFile(path(u"page.html"_s)), u"<p>page</p>"_s);
  ASSERT_TRUE(waitDone(done, 3));
  const auto savedHtml = snapshotIn(kept("html"));
  ASSERT_TRUE(savedHtml.has_value());
  EXPECT_FALSE(savedHtml->unsaved);
  EXPECT_EQ(savedHtml->text, QString()) << "saved text is in its file, not kept";
  EXPECT_EQ(savedHtml->file, path(u"page.html"_s));
  EXPECT_TRUE(savedHtml->hasFile);
  const auto js = snapshotIn(kept("js"));
  ASSERT_TRUE(js.has_value());
  EXPECT_EQ(js->text, u"let x;"_s);

  // Typed into again, the saved pane is kept again, now with its file.
  typeAtEnd(kHtml, u"!"_s);
  ASSERT_TRUE(waitDone(done, 4));
  const auto html = snapshotIn(kept("html"));
  ASSERT_TRUE(html.has_value());
  EXPECT_EQ(html->text, u"<p>page</p>!"_s);
  EXPECT_EQ(html->file, path(u"page.html"_s));
  EXPECT_TRUE(html->hasFile);
  // With the file as Save left it, so that after a crash Save still tells another program's
  // change.
  const platform::FileStamp saved =
      platform::readRegularFile(path(u"page.html"_s), 1 << 20, QString()).stamp;
  ASSERT_TRUE(html->stamp.has_value());
  EXPECT_EQ(html->stamp->size, saved.size);
  EXPECT_EQ(html->stamp->modifiedNs, saved.modifiedNs);
  EXPECT_EQ(html->stamp->contentHash, saved.contentHash);

  chooseMenu("mnuFileSave");
  dialog.answerFile(path(u"app.js"_s));
  doubleClickLabel(kJs);
  ASSERT_EQ(readFile(path(u"app.js"_s)), u"let x;"_s);
  ASSERT_TRUE(waitDone(done, 7));  // the page's file kept, then both snapshots gone
  EXPECT_FALSE(QFileInfo::exists(kept("html")));
  EXPECT_FALSE(QFileInfo::exists(kept("js")));
}

TEST_F(RecoveryTest, aNormalExitLeavesNothingBehind) {
  typeAtEnd(kHtml, u"<p>discarded on purpose</p>"_s);
  typeAtEnd(kCss, u"p {}"_s);
  ASSERT_TRUE(waitDone(done, 2));
  ASSERT_FALSE(entriesUnder(root()).isEmpty());

  form.reset();
  ASSERT_TRUE(waitDone(done, 3));
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

TEST_F(RecoveryTest, aSnapshotThatCannotBeWrittenIsReportedOnce) {
  QFile blocker(root());  // where the folder should be, a file
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  typeAtEnd(kHtml, u"<p>a</p>"_s);
  ASSERT_TRUE(waitDone(done));
  typeAtEnd(kHtml, u"<p>b</p>"_s);
  ASSERT_TRUE(waitDone(done, 2));
  EXPECT_FALSE(done[1][0].toBool());

  ASSERT_EQ(messageBox.failures.size(), 1u) << "one message, however often it fails";
  EXPECT_TRUE(messageBox.failures[0].text.contains(root()));
  EXPECT_TRUE(messageBox.failures[0].text.contains(u"请尽快保存"_s));
  EXPECT_EQ(pane(kHtml)->toPlainText(), u"<p>a</p><p>b</p>"_s) << "the text itself is untouched";
  messageBox.failures.clear();
}

// Where the snapshots should go lies under a file: the system refuses every snapshot with a
// reason of its own, which reads like every other failure: what could not be done, the file, and
// the reason in Chinese beside the system's own words.
class SnapshotsUnderAFile : public RecoveryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataDir.isValid());
    writeFile(dataDir.filePath(u"blocker"_s), "a file, not a folder");
    RecoveryTest::SetUp();
  }
  platform::Services services() override {
    platform::Services services = RecoveryTest::services();
    services.snapshots = &blocked;
    return services;
  }
  const QString blockedRoot = dataDir.filePath(u"blocker/recovery"_s);
  QtSnapshotStore blocked{blockedRoot};
  QSignalSpy blockedDone{&blocked, &QtSnapshotStore::done};
};

TEST_F(SnapshotsUnderAFile, theFailureNamesWhatCouldNotBeDoneAndWhyInChinese) {
  typeAtEnd(kHtml, u"<p>a</p>"_s);
  ASSERT_TRUE(waitDone(blockedDone));
  ASSERT_EQ(messageBox.failures.size(), 1u);
  const QString text = messageBox.failures[0].text;
  EXPECT_TRUE(
      text.startsWith(u"无法保存用于意外退出后恢复的快照“"_s + blockedRoot + u"”：不是目录"_s))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith(u"\n程序若意外退出，尚未保存的内容将无法找回，请尽快保存。"_s))
      << text.toStdString();
  messageBox.failures.clear();
}

// The window as it starts after a program that did not end normally left an HTML pane bound to
// a GB18030 file with CRLF lines and an untitled CSS pane behind, and a JS pane that held its
// file unchanged.
class RecoveryAtStart : public RecoveryTest {
 protected:
  explicit RecoveryAtStart(MessageBox::Answer answer) : answer_(answer) {}
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && dataDir.isValid());
    writeFile(path(u"page.html"_s), "<p>on disk</p>");
    html.text = u"<p>你好，未保存的页面</p>\n<p>\uFEFF\uFFFD</p>\n"_s;
    html.file = path(u"page.html"_s);
    html.hasFile = true;
    html.format.encoding = "GB18030";
    html.format.lineEnd = formats::TextFileFormat::LineEnd::CRLF;
    // A line read from bytes that its text does not encode back to.
    html.format.keptLines = {{1, u"<p>\uFEFF\uFFFD</p>"_s, "<p>\x84\x31\x95\x33\xFF</p>"}};
    css.text = u"p { color: red }"_s;
    writeFile(path(u"app.js"_s), "let x = 1;\n");
    js.file = path(u"app.js"_s);
    js.hasFile = true;
    js.unsaved = false;
    leaveBehind(root(), {{u"html"_s, html}, {u"css"_s, css}, {u"js"_s, js}});
    leftFolder = root() + u'/' + QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0];
    messageBox.answer(answer_);
    RecoveryTest::SetUp();
  }

  PaneSnapshot html, css, js;  // the JS pane held its file unchanged
  QString leftFolder;

 private:
  MessageBox::Answer answer_;
};

class RestoredAtStart : public RecoveryAtStart {
 protected:
  RestoredAtStart() : RecoveryAtStart(MessageBox::Yes) {}
};

class DeclinedAtStart : public RecoveryAtStart {
 protected:
  DeclinedAtStart() : RecoveryAtStart(MessageBox::No) {}
};

TEST_F(RestoredAtStart, theQuestionNamesWhatWasLeftBehind) {
  ASSERT_EQ(messageBox.questions.size(), 1u);
  const auto& question = messageBox.questions[0];
  EXPECT_EQ(question.title, u"恢复未保存的内容"_s);
  EXPECT_TRUE(question.text.contains(u"HTML代码编辑区（"_s + path(u"page.html"_s) + u"）"_s))
      << question.text.toStdString();
  EXPECT_TRUE(question.text.contains(u"CSS代码编辑区（未命名）"_s));
  EXPECT_FALSE(question.text.contains(u"JS代码编辑区"_s));
}

TEST_F(RestoredAtStart, eachPaneComesBackWithItsFileFormatAndUnsavedMark) {
  const editor::frmM& f = *form;
  EXPECT_EQ(pane(kHtml)->toPlainText(), html.text);
  EXPECT_EQ(f.strHtmlFile, html.file);
  EXPECT_EQ(f.blnHtmlHasFile, editor::vbTrue);
  EXPECT_EQ(f.blnHtmlDirty, editor::vbTrue);
  EXPECT_EQ(caption(kHtml), u"HTML代码编辑区(未保存)"_s);
  EXPECT_TRUE(qtWindow().pane("RichTextBox1").fileFormat() == html.format);

  EXPECT_EQ(pane(kCss)->toPlainText(), css.text);
  EXPECT_EQ(f.strCssFile, QString());
  EXPECT_EQ(f.blnCssHasFile, editor::vbFalse);
  EXPECT_EQ(f.blnCssDirty, editor::vbTrue);
  EXPECT_EQ(caption(kCss), u"CSS代码编辑区(未保存)"_s);
  EXPECT_TRUE(qtWindow().pane("RichTextBox2").fileFormat() == formats::TextFileFormat());

  EXPECT_EQ(pane(kJs)->toPlainText(), u"let x = 1;\n"_s) << "opened again from its file";
  EXPECT_EQ(f.strJsFile, js.file);
  EXPECT_EQ(f.blnJsHasFile, editor::vbTrue);
  EXPECT_EQ(f.blnJsDirty, editor::vbFalse);
  EXPECT_EQ(caption(kJs), u"JS代码编辑区"_s);
  EXPECT_EQ(readFile(path(u"page.html"_s)), u"<p>on disk</p>"_s) << "restoring writes no file";
  EXPECT_EQ(windowCaption(), html.file) << "the page's file shows as Open shows it";
}

TEST_F(RestoredAtStart, theRestoredTextIsKeptAnewBeforeTheOldCopyGoes) {
  ASSERT_TRUE(waitDone(done, 4));  // three panes kept, then the old folder removed
  EXPECT_FALSE(QFileInfo::exists(leftFolder));
  const auto keptHtml = snapshotIn(kept("html"));
  const auto keptCss = snapshotIn(kept("css"));
  const auto keptJs = snapshotIn(kept("js"));
  ASSERT_TRUE(keptHtml && keptCss && keptJs);
  EXPECT_TRUE(*keptHtml == html);
  EXPECT_TRUE(*keptCss == css);
  EXPECT_TRUE(*keptJs == js);
}

TEST_F(RestoredAtStart, saveWritesTheRestoredPaneToItsOwnFileAndItsTextGoes) {
  ASSERT_TRUE(waitDone(done, 4));
  chooseMenu("mnuFileSave");
  EXPECT_TRUE(dialog.shown().empty()) << "bound to its file, Save asks for none";
  QFile saved(path(u"page.html"_s));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QByteArray expected = QStringEncoder("GB18030").encode(u"<p>你好，未保存的页面</p>\r\n"_s);
  expected += "<p>\x84\x31\x95\x33\xFF</p>\r\n";
  EXPECT_EQ(saved.readAll().toHex(' '), expected.toHex(' '))
      << "the kept line is written as it was read";
  EXPECT_EQ(caption(kHtml), u"HTML代码编辑区"_s);
  ASSERT_TRUE(waitDone(done, 5));
  const auto keptHtml = snapshotIn(kept("html"));
  ASSERT_TRUE(keptHtml.has_value());
  EXPECT_FALSE(keptHtml->unsaved);
  EXPECT_EQ(keptHtml->text, QString());
  EXPECT_TRUE(QFileInfo::exists(kept("css")));
}

TEST_F(DeclinedAtStart, theTextIsDroppedAndThePanesStayEmpty) {
  ASSERT_EQ(messageBox.questions.size(), 1u);
  const EditorSnapshot now = snapshot();
  EXPECT_EQ(now.texts, (QStringList{QString(), QString(), QString()}));
  EXPECT_EQ(now.flags, (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(now.captions,
            (QStringList{u"HTML代码编辑区"_s, u"CSS代码编辑区"_s, u"JS代码编辑区"_s}));

  ASSERT_TRUE(waitDone(done));
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

// The stamp a program that is not this one took of the file: the program that was down.
std::optional<platform::FileStamp> stampTakenByAnotherProcess(const QString& file) {
  QProcess other;
  other.start(QString::fromUtf8(STAMP_IN_ANOTHER_PROCESS), {file});
  if (!other.waitForFinished(30000) || other.exitStatus() != QProcess::NormalExit ||
      other.exitCode() != 0)
    return std::nullopt;
  const auto snapshot = PaneSnapshot::fromBytes(other.readAllStandardOutput());
  return snapshot ? snapshot->stamp : std::nullopt;
}

// A page bound to its file was left behind with the file as the pane last saw it, stamped by the
// program that was down; while it was down, another program may have written the file. Save after
// the restore asks as it would for a file opened in this run.
struct ChangedWhileDown {
  const char* name;
  bool changed;                                 // another program wrote the file meanwhile
  std::optional<MessageBox::Answer> overwrite;  // the answer to Save's question, if it asks
  const char* fileAfterSave;
};
void PrintTo(const ChangedWhileDown& c, std::ostream* os) { *os << c.name; }

const ChangedWhileDown kChangedWhileDown[] = {
    {"unchanged_file_is_saved_without_a_question", false, std::nullopt, "<p>restored</p>"},
    {"changed_file_asks_and_no_keeps_theirs", true, MessageBox::No, "<p>theirs, a longer page</p>"},
    {"changed_file_asks_and_yes_overwrites_it", true, MessageBox::Yes, "<p>restored</p>"},
};

class RestoredOverAFile : public RecoveryTest,
                          public ::testing::WithParamInterface<ChangedWhileDown> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && dataDir.isValid());
    writeFile(path(u"page.html"_s), "<p>as the pane saw it</p>");
    PaneSnapshot html;
    html.text = u"<p>restored</p>"_s;
    html.file = path(u"page.html"_s);
    html.hasFile = true;
    html.stamp = stampTakenByAnotherProcess(html.file);
    ASSERT_TRUE(html.stamp.has_value());
    leaveBehind(root(), {{u"html"_s, html}});
    if (GetParam().changed) writeFile(path(u"page.html"_s), "<p>theirs, a longer page</p>");
    messageBox.answer(MessageBox::Yes);  // restore
    if (GetParam().overwrite) messageBox.answer(*GetParam().overwrite);
    RecoveryTest::SetUp();
  }
};

TEST_P(RestoredOverAFile, SaveAsksOnlyWhenAnotherProgramWroteTheFile) {
  ASSERT_EQ(messageBox.questions.size(), 1u);
  ASSERT_EQ(pane(kHtml)->toPlainText(), u"<p>restored</p>"_s);
  chooseMenu("mnuFileSave");
  ASSERT_EQ(messageBox.questions.size(), GetParam().overwrite ? 2u : 1u);
  if (GetParam().overwrite) {
    EXPECT_TRUE(messageBox.questions[1].text.contains(u"已被其他程序修改"_s));
  }
  EXPECT_EQ(readFile(path(u"page.html"_s)), QString::fromUtf8(GetParam().fileAfterSave));
  EXPECT_TRUE(messageBox.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Recovery, RestoredOverAFile, ::testing::ValuesIn(kChangedWhileDown),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's caption names the HTML pane's file, which the menus and the toolbar save, however
// many panes come back bound to a file and in whatever order.
struct CaptionCase {
  const char* name;
  bool htmlBound, cssBound;
  const char* caption;  // "<dir>/" stands for the test's folder
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

const CaptionCase kCaptionCases[] = {
    {"html_and_css_bound_shows_the_html_file", true, true, "<dir>/page.html"},
    {"css_alone_bound_leaves_the_caption", false, true, "Tavelin 2.0"},
};

class CaptionAfterRestore : public RecoveryTest, public ::testing::WithParamInterface<CaptionCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && dataDir.isValid());
    PaneSnapshot html{u"<p>page</p>"_s, {}, false, {}, {}};
    PaneSnapshot css{u"p {}"_s, {}, false, {}, {}};
    if (GetParam().htmlBound) html.file = path(u"page.html"_s), html.hasFile = true;
    if (GetParam().cssBound) css.file = path(u"style.css"_s), css.hasFile = true;
    leaveBehind(root(), {{u"html"_s, html}, {u"css"_s, css}});
    messageBox.answer(MessageBox::Yes);
    RecoveryTest::SetUp();
  }
};

TEST_P(CaptionAfterRestore, NamesTheHtmlPanesFile) {
  ASSERT_EQ(pane(kCss)->toPlainText(), u"p {}"_s);
  EXPECT_EQ(windowCaption(), QString::fromUtf8(GetParam().caption).replace(u"<dir>"_s, dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Recovery, CaptionAfterRestore, ::testing::ValuesIn(kCaptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the files of panes that were saved were left behind (a program killed between two
// writes): nothing was unsaved, so nothing is asked, opened or kept.
class OnlyFilesLeftBehind : public RecoveryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && dataDir.isValid());
    writeFile(path(u"app.js"_s), "let x;");
    PaneSnapshot js;
    js.file = path(u"app.js"_s);
    js.hasFile = true;
    js.unsaved = false;
    leaveBehind(root(), {{u"js"_s, js}});
    RecoveryTest::SetUp();
  }
};

TEST_F(OnlyFilesLeftBehind, askNothingAndGo) {
  EXPECT_TRUE(messageBox.questions.empty());
  EXPECT_EQ(pane(kJs)->toPlainText(), QString());
  EXPECT_EQ(form->blnJsHasFile, editor::vbFalse);
  ASSERT_TRUE(waitDone(done));
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

// A snapshot left behind that cannot be read, here one whose format names a line no text has, is
// neither offered nor removed, and the user is told where it lies; the others come back.
struct DamagedCase {
  const char* name;
  bool withReadablePane;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kDamagedCases[] = {
    {"beside_a_readable_pane", true},
    {"alone", false},
};

class DamagedSnapshotAtStart : public RecoveryTest,
                               public ::testing::WithParamInterface<DamagedCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && dataDir.isValid());
    PaneSnapshot css{u"p {}"_s, {}, false, {}, {}};
    css.format.lineEnd = formats::TextFileFormat::LineEnd::CRLF;
    css.format.otherLineEnds = {{70000, formats::TextFileFormat::LineEnd::LF}};
    std::map<QString, PaneSnapshot> panes{{u"css"_s, css}};
    if (GetParam().withReadablePane)
      panes[u"html"_s] = PaneSnapshot{u"<p>x</p>"_s, {}, false, {}, {}};
    leaveBehind(root(), panes);
    const QString folder =
        root() + u'/' + QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).at(0);
    damaged = folder + u"/css.snapshot"_s;
    QByteArray bytes = bytesOf(damaged);
    ASSERT_TRUE(bytes.contains("[70000,\"LF\"]"));
    bytes.replace("[70000,\"LF\"]", "[1e300,\"LF\"]");  // as long: the field's length still holds
    writeFile(damaged, bytes);
    if (GetParam().withReadablePane) messageBox.answer(MessageBox::Yes);
    RecoveryTest::SetUp();
  }
  QString damaged;
};

TEST_P(DamagedSnapshotAtStart, isNamedAndKeptAndTheRestComesBack) {
  ASSERT_EQ(messageBox.failures.size(), 1u);
  EXPECT_TRUE(messageBox.failures[0].text.startsWith(u"无法读取上次留下的未保存内容“"_s + damaged +
                                                     u"”："_s))
      << messageBox.failures[0].text.toStdString();
  messageBox.failures.clear();
  EXPECT_EQ(messageBox.questions.size(), GetParam().withReadablePane ? 1u : 0u);
  EXPECT_EQ(pane(kHtml)->toPlainText(), GetParam().withReadablePane ? u"<p>x</p>"_s : QString());
  EXPECT_EQ(pane(kCss)->toPlainText(), QString());
  if (GetParam().withReadablePane) {
    ASSERT_TRUE(waitDone(done, 2));  // kept anew, then the old copy gone
  }
  EXPECT_TRUE(QFileInfo::exists(damaged));
}

INSTANTIATE_TEST_SUITE_P(Recovery, DamagedSnapshotAtStart, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The data folder's recovery folder is a link: not the user's own folder, so nothing is read from
// it or removed, and the window starts all the same.
class UnusableFolderAtStart : public RecoveryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataDir.isValid());
    elsewhere = dataDir.filePath(u"elsewhere"_s);
    leaveBehind(elsewhere, {{u"html"_s, PaneSnapshot{u"<p>x</p>"_s, {}, false, {}, {}}}});
    before = entriesUnder(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, root()));
    RecoveryTest::SetUp();
  }
  QString elsewhere;
  QStringList before;
};

TEST_F(UnusableFolderAtStart, isReportedAndNothingIsOfferedOrRemoved) {
  EXPECT_TRUE(messageBox.questions.empty());
  ASSERT_EQ(messageBox.failures.size(), 1u);
  EXPECT_TRUE(messageBox.failures[0].text.startsWith(u"无法读取上次留下的未保存内容“"_s + root() +
                                                     u"”："_s))
      << messageBox.failures[0].text.toStdString();
  EXPECT_EQ(entriesUnder(elsewhere), before);
  EXPECT_EQ(pane(kHtml)->toPlainText(), QString());
  messageBox.failures.clear();
}

}  // namespace
}  // namespace tavelin::testing
