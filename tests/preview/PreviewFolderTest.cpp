// The preview file is the user's own: Run makes its folders for the user alone and refuses to
// write where another user could choose what gets written.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using PreviewFolder = Preview;

QString previewFolder() { return QFileInfo(editor::PreviewFile()).absolutePath(); }

TEST_F(PreviewFolder, RunMakesEveryMissingFolderForTheUserAlone) {
  ASSERT_FALSE(QFileInfo::exists(previewFolder()));
  putHtml(u"<p>页面</p>"_s);

  ASSERT_TRUE(runAndWaitForPage());

  // From the test's own home folder down to the preview's, every folder Run made.
  for (QString folder = previewFolder(); folder != path(u"用户 home"_s);
       folder = QFileInfo(folder).absolutePath()) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0) << folder.toStdString();
    EXPECT_EQ(st.st_mode & 07777, 0700u) << folder.toStdString();
  }
  EXPECT_EQ(bytesOf(editor::PreviewFile()), QByteArray("<p>页面</p>"));
}

struct RefusalCase {
  const char* name;
  void (*arrange)(Preview&);
  const char* reason;  // what the message says, besides the preview file's name
  int error = 0;       // or the system's reason for this error number
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RunRefuses : public Preview, public ::testing::WithParamInterface<RefusalCase> {};

const RefusalCase kRefusals[] = {
    // Whatever the link points at would be replaced by the page.
    {"a_symlink_planted_at_the_preview_file",
     [](Preview& t) {
       t.writeFile(t.path(u"victim.txt"_s), "keep me");
       ASSERT_TRUE(QDir().mkpath(previewFolder()));
       ASSERT_TRUE(QFile::link(t.path(u"victim.txt"_s), editor::PreviewFile()));
     },
     "符号链接"},
    {"a_folder_another_user_owns",
     [](Preview&) {
       ASSERT_TRUE(QDir().mkpath(previewFolder()));
       ASSERT_EQ(::chown(QFile::encodeName(previewFolder()).constData(), ::geteuid() + 4242, -1), 0)
           << "changing the folder's owner needs root";
     },
     "属于另一个用户"},
    {"a_folder_others_may_write_in",
     [](Preview&) {
       ASSERT_TRUE(QDir().mkpath(previewFolder()));
       ASSERT_EQ(::chmod(QFile::encodeName(previewFolder()).constData(), 0777), 0);
     },
     "其他用户可以写入"},
    // The folder cannot be made: the message says why, not that some file is missing.
    {"a_file_where_a_folder_should_be",
     [](Preview& t) {
       ASSERT_TRUE(QDir().mkpath(QFileInfo(previewFolder()).absolutePath()));
       t.writeFile(previewFolder(), "a file, not a folder");
     },
     "", ENOTDIR},
};

TEST_P(RunRefuses, SaysWhyAndWritesNothing) {
  if (std::string_view(GetParam().name) == "a_folder_another_user_owns" && ::geteuid() != 0)
    GTEST_SKIP() << "only root can give the folder to another user";
  GetParam().arrange(*this);
  ASSERT_FALSE(HasFatalFailure());
  putHtml(u"<p>新页面</p>"_s);

  clickRun();

  ASSERT_EQ(messageBox.failures.size(), 1u);
  const QString message = messageBox.failures[0].text;
  EXPECT_TRUE(message.contains(editor::PreviewFile())) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().reason))) << message.toStdString();
  if (GetParam().error != 0) {
    EXPECT_TRUE(message.contains(qt_error_string(GetParam().error))) << message.toStdString();
  }
  EXPECT_FALSE(message.contains(u"No such file"_s)) << message.toStdString();
  if (QFileInfo::exists(path(u"victim.txt"_s))) {
    EXPECT_EQ(bytesOf(path(u"victim.txt"_s)), QByteArray("keep me"));
  }
  EXPECT_EQ(browser(), nullptr) << "nothing is shown";
  messageBox.failures.clear();
}

INSTANTIATE_TEST_SUITE_P(PreviewFolder, RunRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::testing
