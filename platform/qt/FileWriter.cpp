#include "FileWriter.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <limits>
#include <memory>

#include "PlatformFailure.h"
#include "RegularFile.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

constexpr mode_t kModeBits = 07777;

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// Writes every byte from offset on; returns 0, or the error that stopped it.
int writeAll(int fd, QByteArrayView bytes, qint64 offset) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += n;
  }
  return 0;
}

// Extended attributes carry ACLs, security labels and the user's own tags. What the file system
// does not support, or this process may not set, stays behind: the content matters more.
void copyExtendedAttributes(const QByteArray& from, int toFd) {
  const ssize_t size = ::listxattr(from.constData(), nullptr, 0);
  if (size <= 0) return;
  QByteArray names(size, Qt::Uninitialized);
  const ssize_t got = ::listxattr(from.constData(), names.data(), size_t(size));
  if (got <= 0) return;
  names.truncate(got);
  for (const QByteArray& name : names.split('\0')) {
    if (name.isEmpty()) continue;
    const ssize_t length = ::getxattr(from.constData(), name.constData(), nullptr, 0);
    if (length < 0) continue;
    QByteArray value(length, Qt::Uninitialized);
    if (::getxattr(from.constData(), name.constData(), value.data(), size_t(length)) != length)
      continue;
    ::fsetxattr(toFd, name.constData(), value.constData(), size_t(length), 0);
  }
}

bool folderTakesNewFiles(const QString& target) {
  const QByteArray folder = nativeName(QFileInfo(target).absolutePath());
  return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

class Writer {
 public:
  Writer(const QString& path, QByteArrayView bytes)
      : path_(path), target_(resolvedPath(path)), bytes_(bytes) {}

  FileStamp write() {
    struct stat old {};
    if (::stat(nativeName(target_).constData(), &old) != 0) {
      if (errno != ENOENT) throw failure(qt_error_string(errno));
      replace(nullptr);
      return stamp();
    }
    if (QString reason = notRegularFileReason(old); !reason.isEmpty()) throw failure(reason);
    // A file its owner made read-only is not written, whichever way the write would go. The mode
    // bits are read as well as the access check, which passes for root whatever they say.
    if ((old.st_mode & 0222) == 0)
      throw failure(
          u"文件是只读的（权限 %1），不能覆盖"_s.arg(old.st_mode & 07777, 4, 8, QChar(u'0')));
    if (::faccessat(AT_FDCWD, nativeName(target_).constData(), W_OK, AT_EACCESS) != 0)
      throw failure(qt_error_string(errno));
    const bool asItself = old.st_nlink > 1 || !folderTakesNewFiles(target_) || !replace(&old);
    if (asItself) writeOver(old);
    return stamp();
  }

 private:
  PlatformFailure failure(const QString& reason) const {
    return PlatformFailure(u"保存"_s, path_, reason);
  }

  // A new file in the old one's place, atomically. False, with nothing written, when the new file
  // cannot carry the old one's owner, group or mode.
  bool replace(const struct stat* old) {
    QSaveFile file(target_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw failure(file.errorString());
    if (old && !takeOver(file.handle(), *old)) {
      file.cancelWriting();
      return false;
    }
    // Unbuffered, and written until every byte is down: a buffered tail would only be written at
    // commit, where a full disk goes unnoticed and a cut-off file replaces the old one.
    for (qint64 written = 0; written < bytes_.size();) {
      const qint64 n = file.write(bytes_.data() + written, bytes_.size() - written);
      if (n <= 0) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw failure(reason);
      }
      written += n;
    }
    if (!file.commit()) throw failure(file.errorString());
    return true;
  }

  // Gives the new file the old one's owner, group, mode and extended attributes.
  bool takeOver(int fd, const struct stat& old) {
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0) return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
      return false;
    // After the owner: a change of owner clears setuid and setgid. The kernel also drops setgid,
    // silently, for a group this process is not in; then the new file would not be the old one.
    if (::fchmod(fd, old.st_mode & kModeBits) != 0 || ::fstat(fd, &fresh) != 0 ||
        (fresh.st_mode & kModeBits) != (old.st_mode & kModeBits))
      return false;
    copyExtendedAttributes(nativeName(target_), fd);
    return true;
  }

  // Writes over the file itself, keeping its inode and with it every name and attribute.
  void writeOver(const struct stat& old) {
    const QByteArray before =
        readRegularFile(target_, std::numeric_limits<qint64>::max() / 2, u"保存"_s).bytes;
    const std::unique_ptr<QTemporaryFile> safeCopy = safeCopyOf(before);

    const QByteArray name = nativeName(target_);
    const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw failure(qt_error_string(errno));
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
      ::close(fd);
      throw failure(u"另一个程序正在替换这个文件"_s);
    }
    int error = writeAll(fd, bytes_, 0);
    if (error == 0 && ::ftruncate(fd, off_t(bytes_.size())) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) {
      if (::close(fd) != 0) throw failure(qt_error_string(errno));
      return;
    }
    const bool restored = writeAll(fd, before, 0) == 0 &&
                          ::ftruncate(fd, off_t(before.size())) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (restored) throw failure(qt_error_string(error));
    safeCopy->setAutoRemove(false);
    throw failure(qt_error_string(error) + u"；原来的内容保存在 "_s + safeCopy->fileName());
  }

  // The old content, whole on disk before the first byte of the file changes: if the machine
  // stops halfway through the write, it is still there. Beside the file when its folder lets us,
  // else in the temporary folder; readable by this user alone, and gone once the write is done.
  std::unique_ptr<QTemporaryFile> safeCopyOf(const QByteArray& before) {
    const QFileInfo info(target_);
    const QString folder = folderTakesNewFiles(target_) ? info.absolutePath() : QDir::tempPath();
    auto copy =
        std::make_unique<QTemporaryFile>(folder + u"/."_s + info.fileName() + u".tavelin-XXXXXX"_s);
    if (!copy->open()) throw failure(copy->errorString());
    const int error = writeAll(copy->handle(), before, 0);
    if (error != 0) throw failure(qt_error_string(error));
    if (::fsync(copy->handle()) != 0) throw failure(qt_error_string(errno));
    return copy;
  }

  FileStamp stamp() const {
    struct stat status {};
    ::stat(nativeName(target_).constData(), &status);
    return stampOf(status, bytes_);
  }

  QString path_;
  QString target_;
  QByteArrayView bytes_;
};

}  // namespace

FileStamp writeFileKeepingIdentity(const QString& path, QByteArrayView bytes) {
  return Writer(path, bytes).write();
}

}  // namespace tavelin::platform
