// Files named on the command line open into the panes of their types, each bound to its file as
// Open binds it; a file that cannot be opened is reported and the window is there all the same.
// --help and --version are answered without a window.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QTextEdit>
#include <algorithm>
#include <cerrno>

#include "CommandLine.h"
#include "EditorFixture.h"
#include "PaneForFile.h"
#include "formats/FileName.h"
#include "recovery/RecoveryTestSupport.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// Each case runs the same arguments through both parse and the static asksOnlyForInformation, so
// the two must agree on what counts as an option. files and lastPage are only compared when parse
// succeeds.
TEST(CommandLine, ReadsTheFilesAsAbsolutePathsAndTellsInformationRequestsApart) {
  // lastPage defaults to false, so only the two --last cases need a sixth value.
  struct Case {
    const char* name;
    QStringList arguments;  // after the program's name
    bool parses;
    bool onlyInformation;
    QStringList files;
    bool lastPage = false;
  };
  // Relative names are expected back joined to the working directory: sub/code.js becomes here +
  // "/sub/code.js", while /srv/style.css comes back unchanged.
  const QString here = QDir::currentPath();
  // An argument after -- is a file even when it looks like an option, so --version and --last
  // there are names, not requests. -h beside a file is still information-only, and the file is
  // read all the same.
  const Case cases[] = {
      {"no arguments", {}, true, false, {}},
      {"files, relative and absolute",
       {u"页面.html"_s, u"/srv/style.css"_s, u"sub/code.js"_s},
       true,
       false,
       {here + u"/页面.html"_s, u"/srv/style.css"_s, here + u"/sub/code.js"_s}},
      {"a file named like an option after --",
       {u"--"_s, u"--version"_s},
       true,
       false,
       {here + u"/--version"_s}},
      {"version", {u"--version"_s}, true, true, {}},
      {"short help beside a file", {u"a.html"_s, u"-h"_s}, true, true, {here + u"/a.html"_s}},
      {"an unknown option", {u"--frobnicate"_s}, false, false, {}},
      {"the last page", {u"--last"_s}, true, false, {}, true},
      {"the last page and a file",
       {u"a.css"_s, u"--last"_s},
       true,
       false,
       {here + u"/a.css"_s},
       true},
      {"a file named --last after --", {u"--"_s, u"--last"_s}, true, false, {here + u"/--last"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The program's name is put first because both calls take the whole argument list, name
    // included.
    const QStringList arguments = QStringList{u"tavelin"_s} + c.arguments;
    app::CommandLine line;
    EXPECT_EQ(line.parse(arguments), c.parses);
    EXPECT_EQ(app::CommandLine::asksOnlyForInformation(arguments), c.onlyInformation);
    if (c.parses) {
      EXPECT_EQ(line.files(), c.files);
      EXPECT_EQ(line.lastPage(), c.lastPage);
    }
  }
}

// A name is bytes: one that is not UTF-8 comes through as the very same bytes.
TEST(CommandLine, KeepsEveryByteOfAFilesName) {
  // QByteArray variables own writable buffers, so data() can stand in for the char* array that
  // main receives.
  QByteArray program = "tavelin", odd = "bad\xff\xfe.html", relative = "sub/\xe9t\xe9.css";
  char* argv[] = {program.data(), odd.data(), relative.data()};
  app::CommandLine line;
  // argumentsOf turns argc and argv into the list parse takes. The checks below need that decoding
  // to be reversible even for bytes that are not UTF-8.
  ASSERT_TRUE(line.parse(app::CommandLine::argumentsOf(3, argv)));
  const QStringList files = line.files();
  ASSERT_EQ(files.size(), 2);
  // Comparisons are made on native bytes, so any byte lost in decoding would show as a mismatch.
  const QByteArray here = formats::nativeName(QDir::currentPath());
  EXPECT_EQ(formats::nativeName(files[0]), here + "/bad\xff\xfe.html");
  EXPECT_EQ(formats::nativeName(files[1]), here + "/sub/\xe9t\xe9.css");
  // For display, each undecodable byte is expected as one U+FFFD: the two odd bytes give two
  // replacement characters.
  EXPECT_EQ(formats::shownName(files[0]), QDir::currentPath() + u"/bad\uFFFD\uFFFD.html"_s);
}

// Only the last extension counts, and its case is ignored: x.CSS.js goes to pane 2, page in a
// folder named a.js goes to pane 0, and so do a bare css, .json, .txt and names without an
// extension.
TEST(PaneForFile, ChoosesThePaneByExtensionWhateverItsCase) {
  struct Case {
    const char* path;
    int pane;
  };
  const Case cases[] = {
      {"/a/page.html", 0}, {"/a/page.htm", 0},  {"/a/PAGE.HTML", 0}, {"/a/notes.txt", 0},
      {"/a/Makefile", 0},  {"/a/style.css", 1}, {"/a/STYLE.Css", 1}, {"/a/code.js", 2},
      {"/a/x.CSS.js", 2},  {"/a/css", 0},       {"/a/code.json", 0}, {"/a.js/page", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(editor::paneForFile(QString::fromUtf8(c.path)), c.pane) << c.path;
}

// One pane's text, binding, flags and caption, so a single EXPECT_EQ compares all five fields
// through the defaulted operator==.
struct PaneState {
  QString text, file;
  editor::Boolean hasFile, dirty;
  QString caption;
  bool operator==(const PaneState&) const = default;
};
// gtest uses this overload to print a PaneState in failure messages.
void PrintTo(const PaneState& s, std::ostream* os) {
  *os << '[' << s.text.toStdString() << " | " << s.file.toStdString() << " | " << s.hasFile << ' '
      << s.dirty << " | " << s.caption.toStdString() << ']';
}

// The window started as `tavelin <files>` starts it.
class FilesAtStart : public EditorFixture {
 protected:
  // Writes the given files into the fixture's folder and queues the named ones, which may include
  // files never written, as the startup arguments. Only then does it run the base SetUp, so the
  // window starts with the list already filled.
  void start(std::initializer_list<std::pair<const char*, const char*>> files,
             std::initializer_list<const char*> named) {
    for (const auto& [name, bytes] : files) writeFile(path(QString::fromUtf8(name)), bytes);
    for (const char* name : named) filesAtStart << path(QString::fromUtf8(name));
    EditorFixture::SetUp();
  }
  // Left empty so that no window starts before start() or the test has filled filesAtStart.
  void SetUp() override {}  // each test starts the window with its own files
  // pane must be 0, 1 or 2 (HTML, CSS, JS). The same index selects from the parallel arrays of box
  // names, label names and form fields.
  PaneState state(int pane) {
    const char* boxes[] = {"RichTextBox1", "RichTextBox2", "RichTextBox3"};
    const char* labels[] = {"Label1", "Label4", "Label5"};
    const QString* files[] = {&form->strHtmlFile, &form->strCssFile, &form->strJsFile};
    const editor::Boolean* hasFile[] = {&form->blnHtmlHasFile, &form->blnCssHasFile,
                                        &form->blnJsHasFile};
    const editor::Boolean* dirty[] = {&form->blnHtmlDirty, &form->blnCssDirty, &form->blnJsDirty};
    return {widget<QTextEdit>(boxes[pane])->toPlainText(), *files[pane], *hasFile[pane],
            *dirty[pane], form->window().label(labels[pane]).caption()};
  }
};

TEST_F(FilesAtStart, OpenIntoThePanesOfTheirTypesBoundAndClean) {
  // The files are named in an order different from the panes, so each one must land by its type
  // and not by its position.
  start({{"页面.htm", "<p>页面</p>"}, {"style.css", "p{color:red}"}, {"code.js", "var 变量 = 1;"}},
        {"style.css", "页面.htm", "code.js"});

  EXPECT_EQ(state(0), (PaneState{u"<p>页面</p>"_s, path(u"页面.htm"_s), editor::vbTrue,
                                 editor::vbFalse, u"HTML代码编辑区"_s}));
  EXPECT_EQ(state(1), (PaneState{u"p{color:red}"_s, path(u"style.css"_s), editor::vbTrue,
                                 editor::vbFalse, u"CSS代码编辑区"_s}));
  EXPECT_EQ(state(2), (PaneState{u"var 变量 = 1;"_s, path(u"code.js"_s), editor::vbTrue,
                                 editor::vbFalse, u"JS代码编辑区"_s}));
  EXPECT_EQ(mainWindow().windowTitle(), path(u"code.js"_s));  // the last one opened, as Open does
  EXPECT_TRUE(messageBox.questions.empty());

  // Bound: Save writes each pane back to its own file, asking nothing.
  type(widget("RichTextBox2"), u"/*改*/"_s);
  // The typed text is expected before the old content, so the caret sits at the start after
  // opening. Double-clicking the label saves the pane.
  doubleClick(widget("Label4"));
  EXPECT_EQ(readFile(path(u"style.css"_s)), u"/*改*/p{color:red}"_s);
  EXPECT_TRUE(dialog.shown().empty());
}

// Files whose names are not UTF-8 open, save and show: the same bytes all the way, a stand-in for
// what is not text in the caption.
TEST_F(FilesAtStart, NamesThatAreNotTextOpenSaveAndShow) {
  // The folder is taken as native bytes so names can be built from raw bytes.
  const QByteArray folder = formats::nativeName(dir.path());
  const QByteArray page = folder + "/bad\xff\xfe.html", style = folder + "/\xe9t\xe9.css";
  // POSIX open and write take the name as bytes, so creating the files does not depend on how Qt
  // encodes names.
  auto writeBytes = [](const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
  };
  // Reads at most 4096 bytes, which is enough for these files. A file that cannot be opened gives
  // the marker "<missing>", so the comparison fails with a readable value.
  auto bytesIn = [](const QByteArray& name) {
    QByteArray bytes(4096, Qt::Uninitialized);
    const int fd = ::open(name.constData(), O_RDONLY);
    const ssize_t n = fd < 0 ? -1 : ::read(fd, bytes.data(), size_t(bytes.size()));
    if (fd >= 0) ::close(fd);
    return n < 0 ? QByteArray("<missing>") : bytes.left(n);
  };
  // Lists entry names as raw bytes, skipping those that begin with a dot, and sorts them so the
  // result does not depend on directory order.
  auto namesInFolder = [&folder] {
    QList<QByteArray> names;
    DIR* listing = ::opendir(folder.constData());
    while (const dirent* entry = listing ? ::readdir(listing) : nullptr)
      if (entry->d_name[0] != '.') names << QByteArray(entry->d_name);
    if (listing) ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
  };
  writeBytes(page, "<p>页面</p>");
  writeBytes(style, "p{}");
  const QString pageName = formats::nameFromNative(page);
  // The style file is named first and the page last, so the page is the last one opened and gives
  // the title.
  filesAtStart << formats::nameFromNative(style) << pageName;
  EditorFixture::SetUp();

  EXPECT_TRUE(messageBox.failures.empty());
  // Cleared so that the later check sees only failures from the saves.
  messageBox.failures.clear();
  EXPECT_EQ(state(0), (PaneState{u"<p>页面</p>"_s, pageName, editor::vbTrue, editor::vbFalse,
                                 u"HTML代码编辑区"_s}));
  EXPECT_EQ(state(1).text, u"p{}"_s);
  // The title uses the shown form, with one replacement character for each byte that does not
  // decode.
  EXPECT_EQ(mainWindow().windowTitle(), dir.path() + u"/bad\uFFFD\uFFFD.html"_s);

  type(widget("RichTextBox1"), u"<!-- 改 -->"_s);
  doubleClick(widget("Label1"));
  type(widget("RichTextBox2"), u"/**/"_s);
  doubleClick(widget("Label4"));
  EXPECT_TRUE(messageBox.failures.empty());
  EXPECT_TRUE(messageBox.questions.empty()) << "what Save wrote is what the pane knows";
  EXPECT_TRUE(dialog.shown().empty());
  EXPECT_EQ(bytesIn(page), u"<!-- 改 --><p>页面</p>"_s.toUtf8());
  EXPECT_EQ(bytesIn(style), "/**/p{}");
  // Only the two original names may exist: a save under a re-encoded name would add a third entry.
  EXPECT_EQ(namesInFolder(), (QList<QByteArray>{"bad\xff\xfe.html", "\xe9t\xe9.css"}))
      << "no file under another name";
}

TEST_F(FilesAtStart, AFileThatCannotBeOpenedIsReportedAndTheOthersStillOpen) {
  // missing.html is named but never written, and it comes first, so its failure is reported before
  // style.css opens.
  start({{"style.css", "p{}"}}, {"missing.html", "style.css"});

  ASSERT_EQ(messageBox.failures.size(), 1u);
  // The report puts the path inside curly quotes and ends with the system's text for ENOENT.
  EXPECT_EQ(messageBox.failures[0].text, u"无法打开\u201C"_s + path(u"missing.html"_s) +
                                             u"\u201D："_s + qt_error_string(ENOENT));
  messageBox.failures.clear();
  EXPECT_TRUE(mainWindow().isVisible());
  // The HTML pane stays empty and unbound, with no file and hasFile false.
  EXPECT_EQ(state(0), (PaneState{QString(), QString(), editor::vbFalse, editor::vbFalse,
                                 u"HTML代码编辑区"_s}));
  EXPECT_EQ(state(1).file, path(u"style.css"_s));
  EXPECT_EQ(state(1).text, u"p{}"_s);
}

TEST_F(FilesAtStart, TextACrashLeftUnsavedIsOfferedAfterTheFilesOpenAndWins) {
  // The last run was editing page.html when it ended without saving.
  formats::PaneSnapshot html;
  html.text = u"<p>未保存的修改</p>"_s;
  html.file = path(u"page.html"_s);
  html.hasFile = true;
  ASSERT_TRUE(dataDir.isValid());
  // Writes an HTML-pane snapshot under the snapshot root before the window starts, so it is found
  // at startup.
  ASSERT_NO_FATAL_FAILURE(leaveBehind(snapshots.root(), {{u"html"_s, html}}));
  // The Yes is queued before start because the restore question is asked while the window starts.
  messageBox.answer(platform::MessageBox::Yes);

  start({{"page.html", "<p>磁盘上的</p>"}}, {"page.html"});

  ASSERT_EQ(messageBox.questions.size(), 1u);
  // The restored pane keeps its binding to page.html but is dirty, and its caption gains the
  // unsaved marker.
  EXPECT_EQ(state(0), (PaneState{u"<p>未保存的修改</p>"_s, path(u"page.html"_s), editor::vbTrue,
                                 editor::vbTrue, u"HTML代码编辑区(未保存)"_s}));
  // Restoring changes only the pane; the file on disk keeps its saved text.
  EXPECT_EQ(readFile(path(u"page.html"_s)), u"<p>磁盘上的</p>"_s);
}

}  // namespace
}  // namespace tavelin::testing
