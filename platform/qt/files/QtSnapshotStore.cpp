#include "QtSnapshotStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>

#include "PrivateFile.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

const QString kSuffix = u".snapshot"_s;

// What the user is told could not be done, as "无法<operation>“<file>”：<reason>".
const QString kKeeping = u"保存用于意外退出后恢复的快照"_s;
const QString kRemoving = u"删除用于意外退出后恢复的快照"_s;
const QString kReading = u"读取上次留下的未保存内容"_s;

// In the words the other bindings give, which PlatformFailure shows in Chinese.
QString osReason(int error) { return qt_error_string(error); }

// A folder's lock lies beside it, named after the machine's current boot: a folder made before
// the machine last started never counts as held, even when a program running now happens to
// have the process id its maker had.
QString lockPath(const QString& folder) {
  const QByteArray boot = QSysInfo::bootUniqueId();
  return folder + (boot.isEmpty() ? u".lock"_s : u".lock-"_s + QString::fromLatin1(boot));
}

// Creates the folder and any missing parents as 0700. The folder itself must be a real folder of
// this user (not a link, not someone else's) and is made 0700 if it is not.
void ensurePrivateFolder(const QString& path, const QString& operation) {
  const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
  // The user is told of the folder the snapshots go to, whichever part of its path failed.
  if (const auto failure = makePrivateFolders(absolute))
    throw PlatformFailure(operation, absolute, osReason(failure->error));
  const QByteArray native = QFile::encodeName(absolute);
  struct stat info {};
  if (::lstat(native.constData(), &info) != 0)
    throw PlatformFailure(operation, absolute, osReason(errno));
  if (!S_ISDIR(info.st_mode)) throw PlatformFailure(operation, absolute, u"它不是文件夹"_s);
  if (info.st_uid != ::geteuid())
    throw PlatformFailure(operation, absolute, u"该文件夹属于其他用户"_s);
  if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
    throw PlatformFailure(operation, absolute, osReason(errno));
}

// A rename or removal is only durable once the folder that lists it is on disk too.
void syncFolder(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void removeFile(const QString& path, const QString& operation) {
  if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
    throw PlatformFailure(operation, path, osReason(errno));
}

QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Removes the folder's files except those listed to keep, then the folder if nothing is left.
void clearFolder(const QString& folder, const QStringList& keep, const QString& operation) {
  for (const QString& name : filesIn(folder))
    if (!keep.contains(name)) removeFile(folder + u'/' + name, operation);
  if (keep.isEmpty() && ::rmdir(QFile::encodeName(folder).constData()) != 0 && errno != ENOENT)
    throw PlatformFailure(operation, folder, osReason(errno));
}

// Old locks of the folder, from earlier boots: they hold nothing.
void removeOldLocks(const QString& folder, const QString& operation) {
  const QFileInfo info(folder);
  const QString own = QFileInfo(lockPath(folder)).fileName();
  for (const QString& name :
       info.dir().entryList({info.fileName() + u".lock*"_s}, QDir::Files | QDir::Hidden))
    if (name != own) removeFile(info.dir().filePath(name), operation);
}

}  // namespace

struct QtSnapshotStore::Session {
  QString folder;
  std::unique_ptr<QLockFile> lock;  // held while the folder exists
  bool lastKeepFailed = false;

  void open(const QString& root) {
    if (lock) return;
    const QString& operation = kKeeping;
    ensurePrivateFolder(root, operation);
    // The lock comes before the folder, so that no other program ever sees the folder unheld.
    auto held = std::make_unique<QLockFile>(lockPath(folder));
    held->setStaleLockTime(0);  // held for as long as the program runs, however long that is
    if (!held->tryLock(0))
      throw PlatformFailure(operation, folder, u"该文件夹正被另一个程序使用"_s);
    ensurePrivateFolder(folder, operation);
    syncFolder(root);
    lock = std::move(held);
  }

  void write(const QString& pane, const formats::PaneSnapshot& snapshot) {
    const QString path = folder + u'/' + pane + kSuffix;
    const QString& operation = kKeeping;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
      throw PlatformFailure(operation, path, file.errorString());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = snapshot.toBytes();
    for (qint64 written = 0; written < bytes.size();) {
      const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
      if (n <= 0) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PlatformFailure(operation, path, reason);
      }
      written += n;
    }
    if (::fsync(file.handle()) != 0) {
      const int error = errno;
      file.cancelWriting();
      throw PlatformFailure(operation, path, osReason(error));
    }
    if (!file.commit()) throw PlatformFailure(operation, path, file.errorString());
    syncFolder(folder);
  }

  void remove(const QString& pane) {
    if (!lock) return;
    removeFile(folder + u'/' + pane + kSuffix, kRemoving);
    syncFolder(folder);
  }

  void close(const QString& root) {
    if (!lock) return;
    clearFolder(folder, {}, kRemoving);
    lock.reset();  // unlocks: the folder is gone before its lock
    syncFolder(root);
  }
};

QString QtSnapshotStore::defaultRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/recovery"_s;
}

QtSnapshotStore::QtSnapshotStore(QString root)
    : root_(QDir::cleanPath(QDir(root).absolutePath())), session_(std::make_unique<Session>()) {
  session_->folder = root_ + u'/' +
                     QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'hhmmsszzz"_s) + u'-' +
                     QString::number(QCoreApplication::applicationPid()) + u'-' +
                     QString::number(QRandomGenerator::global()->generate(), 16);
}

QtSnapshotStore::~QtSnapshotStore() = default;

QString QtSnapshotStore::sessionFolder() const { return session_->folder; }

void QtSnapshotStore::onDone(std::function<void(const std::optional<PlatformFailure>&)> handler) {
  doneHandler_ = std::move(handler);
}

void QtSnapshotStore::post(Task task) {
  worker_.post([this, task = std::move(task)] {
    std::optional<PlatformFailure> failure;
    try {
      task(*session_);
    } catch (const PlatformFailure& f) {
      failure = f;
    } catch (const std::exception& e) {
      failure = PlatformFailure(kKeeping, session_->folder, QString::fromLocal8Bit(e.what()));
    }
    QMetaObject::invokeMethod(
        this,
        [this, failure] {
          if (doneHandler_) doneHandler_(failure);
          Q_EMIT done(!failure);
        },
        Qt::QueuedConnection);
  });
}

void QtSnapshotStore::keep(const QString& pane, const formats::PaneSnapshot& snapshot) {
  post([root = root_, pane, snapshot](Session& session) {
    session.lastKeepFailed = true;
    session.open(root);
    session.write(pane, snapshot);
    session.lastKeepFailed = false;
  });
}

void QtSnapshotStore::drop(const QString& pane) {
  post([pane](Session& session) { session.remove(pane); });
}

void QtSnapshotStore::dropAll() {
  post([root = root_](Session& session) { session.close(root); });
}

SnapshotStore::LeftBehind QtSnapshotStore::claimLeftBehind() {
  struct Candidate {
    QString folder;
    std::unique_ptr<QLockFile> lock;
    LeftBehind found;
    QStringList unreadable;
  };
  std::optional<Candidate> newest;
  QStringList damaged;  // in every folder left behind, whichever is claimed
  const QString& operation = kReading;
  if (!QFileInfo::exists(root_)) return {};
  ensurePrivateFolder(root_, operation);
  for (const QFileInfo& entry :
       QDir(root_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    const QString folder = entry.absoluteFilePath();
    auto lock = std::make_unique<QLockFile>(lockPath(folder));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;  // its program is running, or another start claimed it
    LeftBehind found;
    QStringList unreadable;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({u"*"_s + kSuffix}, QDir::Files | QDir::NoSymLinks)) {
      QFile in(file.absoluteFilePath());
      std::optional<formats::PaneSnapshot> snapshot;
      if (in.open(QIODevice::ReadOnly)) snapshot = formats::PaneSnapshot::fromBytes(in.readAll());
      if (!snapshot) {
        // Never removed: what cannot be read cannot be offered, and is not ours to throw away.
        unreadable << file.fileName();
        damaged << file.absoluteFilePath();
        continue;
      }
      found.panes[file.completeBaseName()] = *snapshot;
      if (!found.taken.isValid() || file.lastModified() > found.taken)
        found.taken = file.lastModified();
    }
    if (found.empty()) {
      // Ended before any of its text needed keeping, or after all of it was saved.
      if (unreadable.isEmpty()) {
        clearFolder(folder, {}, operation);
        removeOldLocks(folder, operation);
      }
      continue;  // unlocks
    }
    if (!newest || found.taken > newest->found.taken)
      newest = Candidate{folder, std::move(lock), std::move(found), unreadable};
  }
  if (!newest) {
    LeftBehind none;
    none.unreadable = damaged;
    return none;
  }
  claimedFolder_ = newest->folder;
  claimedLock_ = std::move(newest->lock);
  claimedUnreadable_ = newest->unreadable;
  newest->found.unreadable = damaged;
  return std::move(newest->found);
}

void QtSnapshotStore::discardLeftBehind() {
  if (!claimedLock_) return;
  // The lock moves into the task: the folder stays claimed until its files are gone.
  std::shared_ptr<QLockFile> lock(claimedLock_.release());
  post([root = root_, folder = claimedFolder_, unreadable = claimedUnreadable_,
        lock](Session& session) {
    // Text put back into the panes that could not be kept anew keeps its old copy.
    if (session.lastKeepFailed) return;
    const QString& operation = kRemoving;
    clearFolder(folder, unreadable, operation);
    removeOldLocks(folder, operation);
    lock->unlock();
    syncFolder(root);
  });
  claimedFolder_.clear();
  claimedUnreadable_.clear();
}

}  // namespace tavelin::platform
