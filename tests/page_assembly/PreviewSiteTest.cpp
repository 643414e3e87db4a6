// What the preview serves from the page's folder: the panes' text in place of their files, the
// folder's own files, and nothing outside the folder, however the address is spelled.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "PreviewSite.h"

namespace tavelin::preview {
namespace {

using namespace Qt::StringLiterals;

class Site : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(path(u"site/sub"_s)));
    ASSERT_TRUE(QDir().mkpath(path(u"site/.ssh"_s)));
    write(u"outside.txt"_s);
    write(u"site/.ssh/id_rsa"_s);
    write(u"site/sub/.env"_s);
    ASSERT_TRUE(QFile::link(path(u"site/.ssh/id_rsa"_s), path(u"site/key.txt"_s)));
    write(u"site/style.css"_s);
    write(u"site/sub/file.txt"_s);
    write(u"site/sub/index.html"_s);
    ASSERT_TRUE(QFile::link(path(u"outside.txt"_s), path(u"site/leads-out.txt"_s)));
    ASSERT_TRUE(QFile::link(path(u"site/sub/file.txt"_s), path(u"site/stays-in.txt"_s)));
    ASSERT_TRUE(QFile::link(path(u"site/style.css"_s), path(u"site/sub/alias.css"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"site/pipe"_s)).constData(), 0600), 0);
    // Which files are served and with what text; the tags' positions are another test's concern.
    site = assembleSite(
        {u"<link rel=stylesheet href=style.css><p>页</p>"_s, u"p{}"_s, u"f()"_s},
        {path(u"site/page.html"_s), path(u"site/style.css"_s), path(u"elsewhere/app.js"_s)},
        path(u"cache/test.html"_s), u"preview"_s, /*positions=*/false);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  void write(const QString& name) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  static QUrl url(const char* encoded) { return QUrl::fromEncoded(QByteArray(encoded)); }

  QTemporaryDir dir;
  std::shared_ptr<const PreviewSite> site;
};

TEST_F(Site, ServesThePanesThePagesFilesAndNothingOutside) {
  struct Row {
    const char* address;
    Answer::Kind kind;
    const char* path;  // the file served, in the test's folder
  };
  const Row rows[] = {
      {"tavelin://preview/page.html", Answer::Document, "site/page.html"},
      {"tavelin://preview/style.css", Answer::Document, "site/style.css"},
      {"tavelin://preview/sub/file.txt", Answer::File, "site/sub/file.txt"},
      {"tavelin://preview/sub/", Answer::File, "site/sub/index.html"},
      {"tavelin://preview/stays-in.txt", Answer::File, "site/sub/file.txt"},
      // The CSS pane's file by a link to it: still the pane's text.
      {"tavelin://preview/sub/alias.css", Answer::Document, "site/style.css"},
      {"tavelin://preview/missing.txt", Answer::NotFound, nullptr},
      // Names that begin with a dot, however they are reached.
      {"tavelin://preview/.ssh/id_rsa", Answer::Forbidden, nullptr},
      {"tavelin://preview/%2essh/id_rsa", Answer::Forbidden, nullptr},
      {"tavelin://preview/sub/.env", Answer::Forbidden, nullptr},
      {"tavelin://preview/.ssh/", Answer::Forbidden, nullptr},
      {"tavelin://preview/key.txt", Answer::Forbidden, nullptr},
      // A pipe would never finish loading.
      {"tavelin://preview/pipe", Answer::NotFound, nullptr},
      {"tavelin://preview/leads-out.txt", Answer::Forbidden, nullptr},
      {"tavelin://preview/../outside.txt", Answer::Forbidden, nullptr},
      {"tavelin://preview/sub/%2e%2e/%2E%2E/outside.txt", Answer::Forbidden, nullptr},
      {"tavelin://preview/..%2Foutside.txt", Answer::Forbidden, nullptr},
      {"tavelin://preview/sub%2ffile.txt", Answer::Forbidden, nullptr},
      {"tavelin://preview/..%5Coutside.txt", Answer::Forbidden, nullptr},
      {"tavelin://preview/file.txt%00.html", Answer::Forbidden, nullptr},
      {"tavelin://other/page.html", Answer::NotFound, nullptr},
      {"file:///etc/passwd", Answer::NotFound, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    const Answer answer = site->resolve(url(row.address));
    EXPECT_EQ(answer.kind, row.kind);
    if (row.kind == Answer::File) {
      EXPECT_EQ(answer.path, QFileInfo(path(QString::fromUtf8(row.path))).canonicalFilePath());
    }
    if (row.kind == Answer::Document) {
      EXPECT_EQ(answer.path, path(QString::fromUtf8(row.path)));
    }
  }
  // The page is the panes' text, the stylesheet the CSS pane's, not the files on disk; the JS
  // pane's file lies outside the folder where the page cannot reach it, so it is joined in.
  EXPECT_EQ(site->resolve(url("tavelin://preview/page.html")).document->bytes,
            QByteArray("<link rel=stylesheet href=style.css><p>页</p><script>\nf()\n</script>"));
  EXPECT_EQ(site->resolve(url("tavelin://preview/page.html")).document->mimeType,
            QByteArray("text/html;charset=utf-8"));
  EXPECT_EQ(site->resolve(url("tavelin://preview/style.css")).document->bytes, QByteArray("p{}"));
}

TEST_F(Site, MessagesLeadBackToThePanes) {
  EXPECT_EQ(site->pageUrl(), url("tavelin://preview/page.html"));
  // The page links the CSS pane's file, so nothing was joined in: the page's lines are its own.
  EXPECT_EQ(site->origin(url("tavelin://preview/page.html"), 1), (SourceLine{Source::Html, 1}));
  EXPECT_EQ(site->origin(url("tavelin://preview/style.css?v=2"), 4), (SourceLine{Source::Css, 4}));
  EXPECT_EQ(site->origin(url("tavelin://preview/sub/alias.css"), 4), (SourceLine{Source::Css, 4}));
  EXPECT_EQ(site->origin(url("tavelin://preview/page.html"), 2), (SourceLine{Source::Js, 1}));
  EXPECT_EQ(site->origin(url("tavelin://preview/sub/file.txt"), 2), (SourceLine{Source::None, 2}));
  EXPECT_EQ(site->origin(url("https://example.org/x.js"), 2), (SourceLine{Source::None, 2}));
}

// A page whose file's name is not UTF-8 (its bytes kept as lone surrogates) is served at the
// address the engine asks for, which carries U+FFFD where those bytes were; the files beside it
// are served all the same.
TEST_F(Site, APageWhoseNameIsNotTextIsServedAtItsAddress) {
  const QString page = path(u"site/bad"_s) + QChar(0xDCFF) + QChar(0xDCFE) + u".html"_s;
  const auto odd = assembleSite({u"<p>x</p>"_s, {}, {}}, {page, {}, {}}, path(u"cache/test.html"_s),
                                u"preview"_s);
  const QUrl asked = QUrl::fromEncoded(odd->pageUrl().toEncoded());
  EXPECT_EQ(odd->resolve(asked).kind, Answer::Document) << asked.toString().toStdString();
  EXPECT_EQ(odd->resolve(url("tavelin://preview/style.css")).kind, Answer::File);
}

TEST_F(Site, AnUntitledPageLivesInThePreviewFilesFolder) {
  const auto untitled =
      assembleSite({u"<p>x</p>"_s, {}, {}}, {}, path(u"cache/test.html"_s), u"preview"_s);
  EXPECT_EQ(untitled->root(), path(u"cache"_s));
  EXPECT_EQ(untitled->pageUrl(), url("tavelin://preview/test.html"));
  EXPECT_EQ(untitled->resolve(url("tavelin://preview/test.html")).kind, Answer::Document);
}

// The untitled page lives in the cache folder, under a hidden name: only names below the page's
// folder count, and the page itself is the panes' text whatever its name.
TEST_F(Site, APageInAHiddenFolderIsServedWithItsFiles) {
  ASSERT_TRUE(QDir().mkpath(path(u".cache/app"_s)));
  write(u".cache/app/picture.txt"_s);
  const auto hidden =
      assembleSite({u"<p>x</p>"_s, {}, {}}, {}, path(u".cache/app/.page.html"_s), u"preview"_s);
  EXPECT_EQ(hidden->resolve(url("tavelin://preview/.page.html")).kind, Answer::Document);
  EXPECT_EQ(hidden->resolve(url("tavelin://preview/picture.txt")).kind, Answer::File);
}

}  // namespace
}  // namespace tavelin::preview
