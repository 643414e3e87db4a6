// The page out of the editor: written to a file of the user's choice as the preview shows it, or
// handed to the desktop's browser.
#include <sys/stat.h>

#include <QDir>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// Adds two helpers to the preview fixture: one exports through the menu with the save dialog's
// answer queued first, and one opens an exported file in the preview's own view as a browser
// would.
class PageExport : public Preview {
 protected:
  void exportTo(const QString& file) {
    // The answer is queued before the item fires, because triggering the item is what shows the
    // save dialog that takes it.
    dialog.answerFile(file);
    menuAction("mnuFileExport")->trigger();
  }
  // Loads a file into the preview's view, as a browser opens it, and waits for it.
  bool loadIntoView(const QString& file) {
    if (!runAndWaitForPage()) return false;
    // The spy is attached before load() so that a quick loadFinished is not missed; the signal's
    // first argument is whether the load succeeded.
    QSignalSpy loaded(browser(), &QWebEngineView::loadFinished);
    browser()->load(QUrl::fromLocalFile(file));
    return loaded.wait(kLoadTimeoutMs) && loaded.at(0).at(0).toBool();
  }
};

TEST_F(PageExport, WritesThePanesJoinedAsThePreviewShowsThemInPlaceOfTheFileChosen) {
  putHtml(
      u"<!DOCTYPE html>\n<html><head><title>页</title></head>\n<body><p>你好</p></body></html>"_s);
  putCss(u"p { color: red }"_s);
  putJs(u"document.title = '改';"_s);
  const QString file = path(u"导出 page.html"_s);
  // An older file at the chosen path shows that the export replaces the file whole.
  writeFile(file, "an older export");

  exportTo(file);

  EXPECT_TRUE(messageBox.failures.empty());
  ASSERT_FALSE(dialog.shown().empty());
  EXPECT_EQ(dialog.shown().back().kind, u"save"_s);
  EXPECT_EQ(dialog.shown().back().title, u"导出为单个网页"_s);
  // The CSS goes into a style element just before the head's end, the JS into a script element
  // just before the body's end, and a utf-8 charset declaration is put first in the head.
  EXPECT_EQ(
      bytesOf(file),
      u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>页</title><style>\n"
      u"p { color: red }\n</style></head>\n<body><p>你好</p><script>\ndocument.title = '改';\n"
      u"</script></body></html>"_s.toUtf8());
  // Exporting leaves the panes as they were: unsaved, bound to no file.
  EXPECT_EQ(form->blnHtmlDirty, editor::vbTrue);
  EXPECT_TRUE(form->strHtmlFile.isEmpty());
}

// A page read from a GBK file declares GBK; written as UTF-8 it must say so, or a browser would
// read its Chinese as GBK and show nonsense.
TEST_F(PageExport, APageReadInAnotherEncodingIsWrittenAndDeclaredAsUtf8) {
  // The file declares gbk and holds its text in that encoding; the expected export below carries
  // the same text as UTF-8 bytes under a utf-8 declaration.
  writeFile(path(u"gbk.html"_s),
            "<html><head><meta charset=\"gbk\"></head><body>\xC4\xE3\xBA\xC3</body></html>");
  openHtml(u"gbk.html"_s);
  const QString file = path(u"exported.html"_s);

  exportTo(file);

  EXPECT_EQ(bytesOf(file),
            u"<html><head><meta charset=\"utf-8\"></head><body>你好</body></html>"_s.toUtf8());
  // Loading the export shows the declaration holds: the engine reads the file as UTF-8 and the
  // text comes out intact.
  ASSERT_TRUE(loadIntoView(file));
  EXPECT_EQ(pageText(), u"你好"_s);
  EXPECT_EQ(evaluate(u"document.characterSet"_s), u"UTF-8"_s);
}

TEST_F(PageExport, AChoiceThatCannotBeWrittenIsReportedWithFileAndReasonAndCancelWritesNothing) {
  putHtml(u"<p>x</p>"_s);
  // The folder does not exist, so the write must fail, and the message must name the full path
  // chosen.
  const QString missingFolder = path(u"没有的文件夹/page.html"_s);
  exportTo(missingFolder);
  ASSERT_EQ(messageBox.failures.size(), 1u);
  const QString said = messageBox.failures[0].text;
  EXPECT_TRUE(said.startsWith(u"无法导出"_s)) << said.toStdString();
  EXPECT_TRUE(said.contains(missingFolder)) << said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missingFolder));

  messageBox.failures.clear();
  // A listing taken before the cancelled export shows that no file was written, not even an empty
  // one.
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);
  dialog.cancelFile();
  menuAction("mnuFileExport")->trigger();
  EXPECT_TRUE(messageBox.failures.empty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

// The desktop's browser is whatever `xdg-open` starts; a stand-in on PATH records what it is given.
class OpenInBrowser : public Preview {
 protected:
  QString binDir() { return path(u"bin"_s); }
  QString recording() { return path(u"launched.txt"_s); }
  void installLauncher(const QByteArray& script) {
    ASSERT_TRUE(QDir().mkpath(binDir()));
    const QString launcher = binDir() + u"/xdg-open"_s;
    writeFile(launcher, script);
    ASSERT_TRUE(
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  void chooseOpenInBrowser() { menuAction("mnuFileBrowser")->trigger(); }
};

TEST_F(OpenInBrowser, GivesTheBrowserAPrivateCopyWhoseAddressesLeadToThePagesFolder) {
  installLauncher("#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> \"" +
                  QFile::encodeName(recording()) + "\"; done\n");
  ScopedEnvironment pathVariable("PATH", QFile::encodeName(binDir()) + ':' + qgetenv("PATH"));
  ASSERT_TRUE(QDir().mkpath(path(u"站点 site"_s)));
  putHtml(u"<head><title>t</title></head><img src=\"a.png\">"_s);
  putCss(u"img { width: 10px }"_s);
  saveHtmlAs(u"站点 site/page.html"_s);

  chooseOpenInBrowser();

  ASSERT_TRUE(waitUntil([&] { return readFile(recording()).endsWith(u'\n'); }, 10000));
  EXPECT_TRUE(messageBox.failures.empty());
  const QStringList given = readFile(recording()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(given.size(), 1);
  const QUrl address(given[0]);
  ASSERT_TRUE(address.isLocalFile()) << given[0].toStdString();
  const QString copy = address.toLocalFile();
  // The browser gets a copy beside the preview's file, in a folder that only its owner can read,
  // write or enter.
  EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(editor::PreviewFile()).absolutePath());
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(copy).absolutePath()).constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // FullyEncoded percent-escapes the folder's Chinese characters and its space; through this base
  // href, the relative a.png resolves into the saved page's folder.
  const QString base = QUrl::fromLocalFile(path(u"站点 site/"_s)).toString(QUrl::FullyEncoded);
  EXPECT_EQ(bytesOf(copy), (u"<head><meta charset=\"utf-8\"><base href=\""_s + base +
                            u"\"><title>t</title><style>\nimg { width: 10px }\n</style></head>"
                            u"<img src=\"a.png\">"_s)
                               .toUtf8());
}

TEST_F(OpenInBrowser, NoBrowserThatCanBeStartedIsReported) {
  struct Case {
    const char* name;
    const char* script;  // nullptr: no xdg-open at all
    const char* says;
  };
  const Case cases[] = {
      {"no_launcher", nullptr, "找不到这个程序"},
      {"launcher_that_finds_no_browser", "#!/bin/sh\nexit 3\n", "退出码 3"},
  };
  putHtml(u"<p>x</p>"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty bin folder, so the previous case's launcher cannot be found.
    QDir(binDir()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(binDir()));
    if (c.script) installLauncher(c.script);
    // With PATH set to the bin folder alone, no xdg-open on the system can stand in.
    ScopedEnvironment pathVariable("PATH", QFile::encodeName(binDir()));
    messageBox.failures.clear();

    chooseOpenInBrowser();

    // The report can come after the trigger returns, so the test waits for it before counting.
    ASSERT_TRUE(waitUntil([&] { return !messageBox.failures.empty(); }, 10000));
    ASSERT_EQ(messageBox.failures.size(), 1u);
    const QString said = messageBox.failures[0].text;
    EXPECT_TRUE(said.startsWith(u"无法"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
  }
  messageBox.failures.clear();
}

}  // namespace
}  // namespace tavelin::testing
