// The settings file: values come back as written, a file that cannot be read costs only the
// remembered values, and a write replaces the file whole rather than writing into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "QtSettings.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class SettingsFile : public ::testing::Test {
 protected:
  QString file() const { return dir.filePath(u"Tavelin.ini"_s); }
  void writeBytes(const QByteArray& bytes) {
    QFile out(file());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
  }
  QByteArray readBytes() {
    QFile in(file());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

// The program's own settings: in the user's config folder (under test, the one Qt's test mode
// gives), under the names the program sets.
TEST_F(SettingsFile, TheProgramsSettingsAreInTheUsersConfigFolder) {
  const QString application = QCoreApplication::applicationName();
  const QString organisation = QCoreApplication::organizationName();
  QCoreApplication::setApplicationName(u"Tavelin"_s);
  QCoreApplication::setOrganizationName(u"Tavelin"_s);
  const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           u"/Tavelin/Tavelin.ini"_s;
  {
    platform::QtSettings settings;
    settings.setFlag(u"view/live"_s, true);
    EXPECT_EQ(settings.fileName().toStdString(), expected.toStdString());
  }
  QCoreApplication::setApplicationName(application);
  QCoreApplication::setOrganizationName(organisation);
  EXPECT_TRUE(platform::QtSettings(expected).flag(u"view/live"_s, false));
}

TEST_F(SettingsFile, ValuesComeBackInANewReaderAsWritten) {
  {
    platform::QtSettings settings(file());
    settings.setFlag(u"view/on"_s, true);
    settings.setFlag(u"view/off"_s, false);
    settings.setNumber(u"preview/zoom"_s, 1.25);
    settings.setList(u"files/recent"_s, {u"/tmp/a b,c.html"_s, u"/tmp/二.css"_s});
    settings.setList(u"files/one"_s, {u"/tmp/only.js"_s});
    settings.setList(u"files/none"_s, {});
  }
  const platform::QtSettings settings(file());
  EXPECT_TRUE(settings.flag(u"view/on"_s, false));
  EXPECT_FALSE(settings.flag(u"view/off"_s, true));
  EXPECT_TRUE(settings.flag(u"view/never"_s, true));
  EXPECT_DOUBLE_EQ(settings.number(u"preview/zoom"_s, 1), 1.25);
  EXPECT_DOUBLE_EQ(settings.number(u"preview/never"_s, 7), 7);
  EXPECT_EQ(settings.list(u"files/recent"_s),
            QStringList({u"/tmp/a b,c.html"_s, u"/tmp/二.css"_s}));
  EXPECT_EQ(settings.list(u"files/one"_s), QStringList({u"/tmp/only.js"_s}));
  EXPECT_TRUE(settings.list(u"files/none"_s).isEmpty());
}

// Each change reaches the file at once: a program that is killed later loses nothing set.
TEST_F(SettingsFile, EachChangeIsOnDiskBeforeTheNext) {
  platform::QtSettings settings(file());
  settings.setFlag(u"view/lineNumbers"_s, false);
  EXPECT_TRUE(readBytes().contains("lineNumbers=false")) << readBytes().toStdString();
}

// Written through a new file renamed over the old: another name for the old file (a hard link)
// still holds the old text, which writing into the file in place would have changed.
TEST_F(SettingsFile, AWriteReplacesTheFileRatherThanWritingIntoIt) {
  writeBytes("[view]\nlineNumbers=true\n");
  const QString other = dir.filePath(u"old.ini"_s);
  ASSERT_EQ(::link(QFile::encodeName(file()).constData(), QFile::encodeName(other).constData()), 0);
  platform::QtSettings settings(file());
  settings.setFlag(u"view/lineNumbers"_s, false);

  QFile old(other);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("[view]\nlineNumbers=true\n"));
  EXPECT_TRUE(readBytes().contains("lineNumbers=false"));
}

struct DamagedCase {
  const char* name;
  QByteArray bytes;
  bool noted;  // a note on stderr: the file as a whole could not be read
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kDamaged[] = {
    {"garbage_bytes", QByteArray("\x00\xff[\x01\xfe\n\x80\x81[broken\n=\x02", 17), true},
    {"values_of_the_wrong_type",
     "[view]\non=maybe\n[preview]\nzoom=huge\n[files]\nrecent=@Variant(\\0\\0\\0\\x7f)\n", false},
    {"empty_file", "", false},
};

class DamagedSettings : public SettingsFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, ReadAsDefaultsAndReplacedByTheNextWrite) {
  writeBytes(GetParam().bytes);
  ::testing::internal::CaptureStderr();
  {
    platform::QtSettings settings(file());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("cannot be read") != std::string::npos, GetParam().noted) << said;
    EXPECT_TRUE(settings.flag(u"view/on"_s, true));
    EXPECT_FALSE(settings.flag(u"view/on"_s, false));
    EXPECT_DOUBLE_EQ(settings.number(u"preview/zoom"_s, 1), 1);
    EXPECT_TRUE(settings.list(u"files/recent"_s).isEmpty());
    settings.setFlag(u"view/lineNumbers"_s, false);
  }
  const platform::QtSettings again(file());
  EXPECT_FALSE(again.flag(u"view/lineNumbers"_s, true));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, AnUnreadableFileIsNotedAndReadAsDefaults) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads regardless of permissions";
  writeBytes("[view]\nlineNumbers=false\n");
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::WriteOwner));
  ::testing::internal::CaptureStderr();
  const platform::QtSettings settings(file());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
  EXPECT_TRUE(settings.flag(u"view/lineNumbers"_s, true));
}

// A folder in the file's place: nothing can be read or written, and nothing throws.
TEST_F(SettingsFile, AFolderInTheFilesPlaceCostsOnlyTheValues) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"Tavelin.ini"_s));
  ::testing::internal::CaptureStderr();
  platform::QtSettings settings(file());
  settings.setFlag(u"view/lineNumbers"_s, false);
  settings.setFlag(u"view/sync"_s, false);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot be written"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot be written"), said.rfind("cannot be written")) << "said once";
}

}  // namespace
}  // namespace tavelin::testing
