// The store on real folders: what a program keeps is private and durable, goes when asked, and
// what a program that did not end normally left behind is offered to exactly one later start.
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "QtPrinting.h"
#include "RecoveryTestSupport.h"

using namespace Qt::StringLiterals;

namespace tavelin::testing {
namespace {

using formats::PaneSnapshot;
using platform::QtSnapshotStore;

// hasFile follows whether a file is given, so snapshotOf(text) is an untitled pane.
PaneSnapshot snapshotOf(const QString& text, const QString& file = {}) {
  PaneSnapshot s;
  s.text = text;
  s.file = file;
  s.hasFile = !file.isEmpty();
  return s;
}

// Each test gets its own temporary folder, removed at its end, so root does not exist until a
// store makes it.
class SnapshotStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.isValid()); }
  // Three levels that do not exist yet, which the store must create itself (see the mode check in
  // the first test).
  QString root() const { return data.filePath(u"share/Tavelin/recovery"_s); }
  // The folders programs have left in root.
  QStringList folders() const {
    // Only folders, sorted by name; lock files beside them are not listed.
    return QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir data;
};

// The count given to waitDone is cumulative over the spy: 3 after the three keeps, 4 after drop, 5
// after dropAll.
TEST_F(SnapshotStoreTest, keepsPrivateFilesReplacesThemAndDropsThem) {
  QtSnapshotStore store(root());
  QSignalSpy done(&store, &QtSnapshotStore::done);
  store.keep(u"html"_s, snapshotOf(u"<p>first</p>"_s));
  store.keep(u"html"_s, snapshotOf(u"<p>second</p>"_s, u"/site/a.html"_s));
  store.keep(u"css"_s, snapshotOf(u"p { }"_s));
  ASSERT_TRUE(waitDone(done, 3));

  const QString session = QFileInfo(store.sessionFolder()).fileName();
  EXPECT_EQ(entriesUnder(root()), (QStringList{session + u"/"_s, session + u"/css.snapshot"_s,
                                               session + u"/html.snapshot"_s}))
      << "one file per pane, no temporary file left";
  const auto html = PaneSnapshot::fromBytes(bytesOf(store.sessionFolder() + u"/html.snapshot"_s));
  ASSERT_TRUE(html.has_value());
  // html was kept twice; only the second snapshot is in the file.
  EXPECT_TRUE(*html == snapshotOf(u"<p>second</p>"_s, u"/site/a.html"_s));
  // The user's own: every folder made on the way 0700, the files 0600.
  for (const QString& folder : {data.filePath(u"share"_s), data.filePath(u"share/Tavelin"_s),
                                root(), store.sessionFolder()})
    EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
  EXPECT_EQ(modeOf(store.sessionFolder() + u"/html.snapshot"_s), 0600);

  store.drop(u"html"_s);
  ASSERT_TRUE(waitDone(done, 4));
  EXPECT_EQ(entriesUnder(root()), (QStringList{session + u"/"_s, session + u"/css.snapshot"_s}));

  store.dropAll();
  ASSERT_TRUE(waitDone(done, 5));
  EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](auto& args) { return args[0].toBool(); }));
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
      << "neither folder nor lock stays";
}

// Existing with mode 0755 before the store is made; the first keep must tighten it to 0700.
TEST_F(SnapshotStoreTest, aLooseExistingFolderIsMadePrivate) {
  ASSERT_TRUE(QDir().mkpath(root()));
  ASSERT_EQ(::chmod(QFile::encodeName(root()).constData(), 0755), 0);
  QtSnapshotStore store(root());
  QSignalSpy done(&store, &QtSnapshotStore::done);
  store.keep(u"js"_s, snapshotOf(u"alert(1)"_s));
  ASSERT_TRUE(waitDone(done));
  EXPECT_TRUE(done[0][0].toBool());
  EXPECT_EQ(modeOf(root()), 0700);
}

TEST_F(SnapshotStoreTest, whatIsLeftBehindGoesToOneStartOnly) {
  const PaneSnapshot html = snapshotOf(u"<h1>未保存</h1>"_s, u"/site/index.html"_s);
  const PaneSnapshot css = snapshotOf(u"h1 { color: red }"_s);
  leaveBehind(root(), {{u"html"_s, html}, {u"css"_s, css}});

  QtSnapshotStore first(root());
  // Making a store claims nothing; claiming happens only in claimLeftBehind, so which of two
  // stores gets the snapshots is decided there.
  QtSnapshotStore second(root());  // a second program starting at the same time
  const auto left = first.claimLeftBehind();
  ASSERT_EQ(left.panes.size(), 2u);
  EXPECT_TRUE(left.panes.at(u"html"_s) == html);
  EXPECT_TRUE(left.panes.at(u"css"_s) == css);
  EXPECT_TRUE(left.taken.isValid());
  EXPECT_TRUE(second.claimLeftBehind().empty()) << "claimed already";

  QSignalSpy done(&first, &QtSnapshotStore::done);
  first.discardLeftBehind();
  ASSERT_TRUE(waitDone(done));
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
  EXPECT_TRUE(second.claimLeftBehind().empty());
}

// The running store's folder stays locked while it lives, so a store starting beside it finds
// nothing to claim, and its discard must leave every entry as it was.
TEST_F(SnapshotStoreTest, aRunningProgramsSnapshotsAreNotLeftBehind) {
  QtSnapshotStore running(root());
  QSignalSpy done(&running, &QtSnapshotStore::done);
  running.keep(u"html"_s, snapshotOf(u"still being typed"_s));
  ASSERT_TRUE(waitDone(done));
  const QStringList before = entriesUnder(root());

  {
    QtSnapshotStore starting(root());
    EXPECT_TRUE(starting.claimLeftBehind().empty());
    starting.discardLeftBehind();
  }
  EXPECT_EQ(entriesUnder(root()), before);
}

// The older folder's file is set an hour back, so the two folders are ordered by modification
// time. One start claims only the newest folder, and its discard removes only that one.
TEST_F(SnapshotStoreTest, theNewestLeftBehindComesFirstTheOthersWait) {
  leaveBehind(root(), {{u"html"_s, snapshotOf(u"older"_s)}});
  const QString older = root() + u'/' + folders().at(0);
  {
    QFile kept(older + u"/html.snapshot"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadWrite));
    ASSERT_TRUE(kept.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }
  leaveBehind(root(), {{u"html"_s, snapshotOf(u"newer"_s)}});

  QtSnapshotStore first(root());
  QSignalSpy done(&first, &QtSnapshotStore::done);
  EXPECT_EQ(first.claimLeftBehind().panes.at(u"html"_s).text, u"newer"_s);
  first.discardLeftBehind();
  ASSERT_TRUE(waitDone(done));
  ASSERT_EQ(folders(), QStringList{QFileInfo(older).fileName()});

  QtSnapshotStore next(root());
  EXPECT_EQ(next.claimLeftBehind().panes.at(u"html"_s).text, u"older"_s);
}

TEST_F(SnapshotStoreTest, aFolderFromBeforeTheLastBootIsLeftBehindWhateverItsLockSays) {
  // The test relies on the system's boot id, and where there is none it cannot show what this case
  // is about.
  if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot id";
  // After a power loss the new program may get the very process id the lost one had: the old
  // lock then names a running process. Here it names this one.
  leaveBehind(root(), {{u"js"_s, snapshotOf(u"let x = 1;"_s)}});
  const QString folder = root() + u'/' + folders().at(0);
  QLockFile oldBoot(folder + u".lock-00000000-0000-0000-0000-000000000000"_s);
  // tryLock(0) takes the lock without waiting, and this process holds it until oldBoot goes at the
  // end of the test, so the lock names a process that is still running.
  ASSERT_TRUE(oldBoot.tryLock(0));

  QtSnapshotStore store(root());
  QSignalSpy done(&store, &QtSnapshotStore::done);
  EXPECT_EQ(store.claimLeftBehind().panes.at(u"js"_s).text, u"let x = 1;"_s);
  store.discardLeftBehind();
  ASSERT_TRUE(waitDone(done));
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

// The damaged file's heading says 999 bytes of name follow, but none do, so it reads as cut short.
TEST_F(SnapshotStoreTest, anUnreadableSnapshotStaysWhereItIs) {
  leaveBehind(root(), {{u"html"_s, snapshotOf(u"<p>readable</p>"_s)}});
  const QString folder = root() + u'/' + folders().at(0);
  const QByteArray damaged = "Tavelin pane snapshot 1\nfile 999\n";
  {
    QFile css(folder + u"/css.snapshot"_s);
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write(damaged);
  }

  QtSnapshotStore store(root());
  QSignalSpy done(&store, &QtSnapshotStore::done);
  const auto left = store.claimLeftBehind();
  EXPECT_EQ(left.panes.size(), 1u);
  EXPECT_EQ(left.panes.count(u"html"_s), 1u);
  EXPECT_EQ(left.unreadable, QStringList{folder + u"/css.snapshot"_s}) << "named, to be told";
  // Discarding removes only what was claimed: html.snapshot goes, while the unreadable file and
  // its folder stay, byte for byte.
  store.discardLeftBehind();
  ASSERT_TRUE(waitDone(done));
  EXPECT_EQ(entriesUnder(root()), (QStringList{QFileInfo(folder).fileName() + u"/"_s,
                                               QFileInfo(folder).fileName() + u"/css.snapshot"_s}));
  EXPECT_EQ(bytesOf(folder + u"/css.snapshot"_s), damaged);
}

// Each case makes root unusable in its own way; a keep must then report failure on root and write
// nothing.
TEST_F(SnapshotStoreTest, aFolderThatCannotBeUsedIsReportedAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::function<void(const QString& root)> arrange;
  };
  const Case cases[] = {
      {"robustness: the folder is a file",
       [](const QString& r) {
         QDir().mkpath(QFileInfo(r).path());
         QFile(r).open(QIODevice::WriteOnly);
       }},
      {"robustness: the folder is a link to another folder",
       [this](const QString& r) {
         QDir().mkpath(data.filePath(u"elsewhere"_s));
         QDir().mkpath(QFileInfo(r).path());
         QFile::link(data.filePath(u"elsewhere"_s), r);
       }},
      {"robustness: a parent is a file",
       [this](const QString&) {
         QDir().mkpath(data.filePath(u"share"_s));
         QFile(data.filePath(u"share/Tavelin"_s)).open(QIODevice::WriteOnly);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty temporary folder; the QTemporaryDir still removes it when
    // the test ends.
    QDir(data.path()).removeRecursively();
    QDir().mkpath(data.path());
    c.arrange(root());
    QtSnapshotStore store(root());
    std::optional<platform::PlatformFailure> failure;
    // The failure arrives through the callback, while the done signal's first argument only says
    // whether the keep succeeded.
    store.onDone([&](const std::optional<platform::PlatformFailure>& f) { failure = f; });
    QSignalSpy done(&store, &QtSnapshotStore::done);
    store.keep(u"html"_s, snapshotOf(u"text"_s));
    ASSERT_TRUE(waitDone(done));
    EXPECT_FALSE(done[0][0].toBool());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->file(), root()) << failure->describe().toStdString();
    EXPECT_FALSE(failure->reason().isEmpty());
    // In the cases without a link, "elsewhere" does not exist, and the empty list holds anyway.
    EXPECT_EQ(
        QDir(data.filePath(u"elsewhere"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList())
        << "nothing written through the link";
  }
}

}  // namespace
}  // namespace tavelin::testing
