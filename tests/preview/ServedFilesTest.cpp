// What the preview serves of the page's folder beyond the page: never a hidden name, a file too
// large for the page to hold refused rather than read whole, and a word when the folder is the
// whole home folder.
#include <QDir>
#include <QFile>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using ServedFiles = Preview;

QString homeFolder() { return QDir::homePath(); }

TEST_F(ServedFiles, APageInTheHomeFolderIsToldOnceAndReadsNoHiddenName) {
  ASSERT_TRUE(QDir().mkpath(homeFolder() + u"/.ssh"_s));
  writeFile(homeFolder() + u"/.ssh/id_rsa"_s, "secret key");
  writeFile(homeFolder() + u"/notes.txt"_s, "notes");
  putHtml(
      u"<script>Promise.all(['.ssh/id_rsa', 'notes.txt'].map(u => fetch(u)"
      u".then(r => r.ok ? r.text() : 'no', () => 'no')))"
      u".then(a => { document.documentElement.dataset.r = a.join(); })</script>"_s);
  dialog.answerFile(homeFolder() + u"/page.html"_s);
  menuAction("mnuFileSaveAs")->trigger();

  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_EQ(readBack(u"document.documentElement.dataset.r"_s, u"no,notes"_s), u"no,notes"_s);
  ASSERT_EQ(messageBox.notices.size(), 1u);
  EXPECT_TRUE(messageBox.notices[0].text.contains(u"主文件夹"_s))
      << messageBox.notices[0].text.toStdString();

  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_EQ(messageBox.notices.size(), 1u) << "said once";
}

TEST_F(ServedFiles, APageInAFolderOfItsOwnIsToldNothing) {
  ASSERT_TRUE(QDir().mkpath(homeFolder() + u"/site"_s));
  putHtml(u"<p>页</p>"_s);
  dialog.answerFile(homeFolder() + u"/site/page.html"_s);
  menuAction("mnuFileSaveAs")->trigger();

  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_TRUE(messageBox.notices.empty());
}

// The peak memory of a process, in bytes; -1 when it cannot be read.
qint64 peakMemoryOf(qint64 pid) {
  QFile status(u"/proc/%1/status"_s.arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  return -1;
}

TEST_F(ServedFiles, FetchOfAFileTooLargeForThePageFailsWithoutReadingIt) {
  // A sparse file: large to the page, nothing on the disk.
  constexpr qint64 kSize = qint64(1) << 30;
  ASSERT_TRUE(QDir().mkpath(path(u"site"_s)));
  {
    QFile big(path(u"site/big.bin"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kSize));
  }
  // The answer goes on the root element: a refusal this quick can settle before the parser has
  // made a body.
  putHtml(
      u"<script>fetch('big.bin').then(r => r.arrayBuffer())"
      u".then(b => 'read ' + b.byteLength, e => e.name + ': ' + e.message)"
      u".then(t => { document.documentElement.dataset.r = t; })</script>"_s);
  saveHtmlAs(u"site/page.html"_s);

  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_TRUE(waitUntil(
      [&] {
        return !evaluate(u"document.documentElement.dataset.r"_s).isEmpty() &&
               evaluate(u"document.documentElement.dataset.r"_s) != u"undefined"_s;
      },
      kLoadTimeoutMs));
  const QString outcome = evaluate(u"document.documentElement.dataset.r"_s);
  EXPECT_TRUE(outcome.startsWith(u"TypeError: "_s) && outcome.contains(u"big.bin"_s))
      << outcome.toStdString();
  const qint64 peak = peakMemoryOf(browser()->page()->renderProcessPid());
  ASSERT_GT(peak, 0);
  EXPECT_LT(peak, kSize / 2) << "the page's process held " << peak << " bytes";
}

}  // namespace
}  // namespace tavelin::testing
