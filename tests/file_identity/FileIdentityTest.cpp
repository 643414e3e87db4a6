// Save writes a file's content and nothing else of it: its mode (setgid too), owner and group,
// its other names (hard links) and a symbolic link pointing at it stay. Only regular files are
// read or replaced, and no file is read past the size limit, whatever size it claims.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "FileWriter.h"
#include "PlatformFailure.h"
#include "RegularFile.h"
#include "RichTextEdit.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::PlatformFailure;
using platform::RichTextPane;

constexpr uid_t kNobody = 65534;  // Debian's nobody and nogroup

struct stat statOf(const QString& path, bool follow = true) {
  struct stat status {};
  const QByteArray name = QFile::encodeName(path);
  EXPECT_EQ(follow ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status), 0)
      << path.toStdString();
  return status;
}

class FileIdentity : public ::testing::Test {
 public:
  QString path(const QString& name) const { return dir.filePath(name); }

 protected:
  static void write(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
  }
  static QByteArray read(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
  }
  QStringList entries() const {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir;
  platform::RichTextEdit pane;
};

struct IdentityCase {
  const char* name;
  bool onlyRoot;
  // Makes page.html (and whatever else) in the folder; returns the name Save is given.
  std::function<QString(FileIdentity&, const QString& page)> arrange;
  bool sameInode;  // the file itself written over, rather than a new one put in its place
};
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

const IdentityCase kIdentityCases[] = {
    {"plain_mode_kept", false,
     [](FileIdentity&, const QString& page) {
       EXPECT_EQ(::chmod(QFile::encodeName(page).constData(), 0640), 0);
       return page;
     },
     false},
    {"setgid_kept", false,
     [](FileIdentity&, const QString& page) {
       EXPECT_EQ(::chmod(QFile::encodeName(page).constData(), 02664), 0);
       return page;
     },
     false},
    {"other_owner_and_group_kept", true,
     [](FileIdentity&, const QString& page) {
       EXPECT_EQ(::chown(QFile::encodeName(page).constData(), kNobody, kNobody), 0);
       EXPECT_EQ(::chmod(QFile::encodeName(page).constData(), 02644), 0);
       return page;
     },
     false},
    {"hard_links_kept", false,
     [](FileIdentity& t, const QString& page) {
       EXPECT_EQ(::link(QFile::encodeName(page).constData(),
                        QFile::encodeName(t.path(u"second name.html"_s)).constData()),
                 0);
       return page;
     },
     true},
    {"symbolic_link_kept_and_its_target_written", false,
     [](FileIdentity& t, const QString&) {
       const QString link = t.path(u"link.html"_s);
       EXPECT_TRUE(QFile::link(u"page.html"_s, link));
       return link;
     },
     false},
};

class SaveKeeps : public FileIdentity, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(SaveKeeps, TheFileItself) {
  const IdentityCase& c = GetParam();
  if (c.onlyRoot && geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const QString page = path(u"page.html"_s);
  write(page, "<p>旧的内容，比新的长一些</p>\n");
  const QString saveAs = c.arrange(*this, page);
  ASSERT_FALSE(HasFailure());
  const struct stat before = statOf(page);
  const QStringList entriesBefore = entries();

  pane.setText(u"<p>新的</p>\n"_s);
  pane.saveFile(saveAs, RichTextPane::PlainText);

  EXPECT_EQ(read(page), "<p>新的</p>\n");
  const struct stat after = statOf(page);
  EXPECT_EQ(after.st_mode, before.st_mode) << std::oct << before.st_mode << " -> " << after.st_mode;
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_nlink, before.st_nlink);
  EXPECT_EQ(after.st_ino == before.st_ino, c.sameInode);
  if (before.st_nlink > 1) {
    EXPECT_EQ(read(path(u"second name.html"_s)), "<p>新的</p>\n");
  }
  if (saveAs != page) {
    EXPECT_TRUE(S_ISLNK(statOf(saveAs, false).st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(QFile::symLinkTarget(saveAs), page);
  }
  EXPECT_EQ(entries(), entriesBefore) << "a temporary file or a copy was left behind";
  EXPECT_FALSE(pane.fileChangedOnDisk(saveAs)) << "what Save wrote is what the pane knows";
}

INSTANTIATE_TEST_SUITE_P(FileIdentity, SaveKeeps, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a user who owns neither the file nor its folder gets: a file they may write is written
// in place, as a new file of theirs would not be the owner's; one they may not write is refused.
// The save runs in a child process that has become nobody.
TEST_F(FileIdentity, AnotherUsersFileIsWrittenInPlaceOrRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can become another user";
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
    bool written;
  };
  const Case cases[] = {
      {"writable file in a folder open to all", 0777, 0666, true},
      {"writable file in a folder only its owner may change", 0755, 0666, true},
      {"read-only file", 0777, 0644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir root;
    const QString folder = root.filePath(u"shared"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = folder + u"/page.html"_s;
    write(page, "<p>owner's text, longer than the new</p>");
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), c.fileMode), 0);
    const struct stat before = statOf(page);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
      try {
        platform::writeFileKeepingIdentity(page, "<p>nobody's</p>");
        ::_exit(0);
      } catch (const PlatformFailure& failure) {
        ::_exit(failure.reason() == qt_error_string(EACCES) ? 1 : 3);
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.written ? 0 : 1);

    EXPECT_EQ(read(page),
              c.written ? "<p>nobody's</p>" : "<p>owner's text, longer than the new</p>");
    const struct stat after = statOf(page);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"page.html"_s});
  }
}

// A file nobody may write is refused, and said to be read-only, by any user: root too, whom the
// system would let write it. A write bit for anyone makes it writable for root.
TEST_F(FileIdentity, AReadOnlyFileIsRefusedWhoeverSaves) {
  struct Case {
    mode_t mode;
    bool written;
  };
  const Case cases[] = {{0444, false}, {0400, false}, {0555, false}, {0644, true}, {0664, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
    const QString page = path(u"page.html"_s);
    QFile::remove(page);
    write(page, "<p>the owner's</p>");
    ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), c.mode), 0);
    pane.setText(u"<p>ours</p>"_s);
    try {
      pane.saveFile(page, RichTextPane::PlainText);
      EXPECT_TRUE(c.written) << "a read-only file was written";
    } catch (const PlatformFailure& failure) {
      EXPECT_FALSE(c.written) << failure.describe().toStdString();
      EXPECT_TRUE(failure.reason().contains(u"只读"_s)) << failure.reason().toStdString();
    }
    EXPECT_EQ(read(page), c.written ? "<p>ours</p>" : "<p>the owner's</p>");
    EXPECT_EQ(statOf(page).st_mode & 07777, c.mode);
  }
}

TEST_F(FileIdentity, SaveReplacesNothingButARegularFile) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe.html"_s)).constData(), 0600), 0);
  struct Case {
    QString file;
    QString reason;
  };
  const Case cases[] = {
      {path(u"pipe.html"_s), u"命名管道"_s},
      {u"/dev/null"_s, u"设备"_s},
      {dir.path(), qt_error_string(EISDIR)},
  };
  pane.setText(u"<p>页面</p>"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const struct stat before = statOf(c.file);
    try {
      pane.saveFile(c.file, RichTextPane::PlainText);
      ADD_FAILURE() << "saved";
    } catch (const PlatformFailure& failure) {
      EXPECT_EQ(failure.file(), c.file);
      EXPECT_TRUE(failure.reason().contains(c.reason)) << failure.reason().toStdString();
    }
    const struct stat after = statOf(c.file);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
}

TEST_F(FileIdentity, ReadingStopsAtTheLimitWhateverSizeTheFileClaims) {
  // Files under /proc claim to be empty; pagemap never ends (8 bytes for every page of the
  // address space), status is short.
  const platform::FileContent status =
      platform::readRegularFile(u"/proc/self/status"_s, 1 << 20, u"open"_s);
  EXPECT_TRUE(status.bytes.startsWith("Name:")) << status.bytes.left(40).toStdString();
  EXPECT_THROW(platform::readRegularFile(u"/proc/self/pagemap"_s, 4 << 20, u"open"_s),
               PlatformFailure);
}

}  // namespace
}  // namespace tavelin::testing
