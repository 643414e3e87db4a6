#include "FileWriter.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <cerrno>
#include <limits>
#include <memory>

#include "PlatformFailure.h"
#include "RegularFile.h"
#include "formats/FileName.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

constexpr mode_t kModeBits = 07777;

// Longer file names than this are cut for the name of a file beside them, which must stay under
// the file system's limit with its suffix.
constexpr qsizetype kLongestStem = 200;

QByteArray nativeName(const QString& path) { return formats::nativeName(path); }
QByteArray folderOf(const QByteArray& name) { return name.left(qMax(name.lastIndexOf('/'), 1)); }
QByteArray fileNameOf(const QByteArray& name) { return name.mid(name.lastIndexOf('/') + 1); }

// A rename is only durable once the folder that lists it is on disk too.
void syncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file of our own made in a folder under a name no other file has (".<name>.tavelin-<random>"),
// by bytes, whatever the folder's and the file's names hold; removed when it goes unless it was
// renamed or kept.
class NewFile {
 public:
  NewFile(const QByteArray& folder, const QByteArray& name, mode_t mode) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = folder + "/." + name.left(kLongestStem) + ".tavelin-" +
              QByteArray::number(QRandomGenerator::global()->generate64(), 36);
      fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    error_ = fd_ < 0 ? errno : 0;
  }
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (error_ == 0 && !kept_) ::unlink(path_.constData());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }  // why it could not be made
  QString name() const { return formats::nameFromNative(path_); }
  void keep() { kept_ = true; }
  // Closes the file and puts it in target's place in one step; the error, or 0.
  int closeAndRename(const QByteArray& target) {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return errno;
    if (::rename(path_.constData(), target.constData()) != 0) return errno;
    kept_ = true;
    return 0;
  }

 private:
  QByteArray path_;
  int fd_ = -1;
  int error_ = 0;
  bool kept_ = false;
};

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
  const QByteArray folder = folderOf(nativeName(target));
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
    const QByteArray target = nativeName(target_);
    NewFile file(folderOf(target), fileNameOf(target), 0666);  // as any new file, less the umask
    if (file.fd() < 0) throw failure(qt_error_string(file.error()));
    if (old && !takeOver(file.fd(), *old)) return false;
    // Every byte down and on disk before the new file takes the old one's place: a full disk or
    // a cut-off write leaves the old file as it was.
    int error = writeAll(file.fd(), bytes_, 0);
    if (error == 0 && ::fsync(file.fd()) != 0) error = errno;
    if (error == 0) error = file.closeAndRename(target);
    if (error != 0) throw failure(qt_error_string(error));
    syncFolder(folderOf(target));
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
    const std::unique_ptr<NewFile> safeCopy = safeCopyOf(before);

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
    safeCopy->keep();
    throw failure(qt_error_string(error) + u"；原来的内容保存在 "_s +
                  formats::shownName(safeCopy->name()));
  }

  // The old content, whole on disk before the first byte of the file changes: if the machine
  // stops halfway through the write, it is still there. Beside the file when its folder lets us,
  // else in the temporary folder; readable by this user alone, and gone once the write is done.
  std::unique_ptr<NewFile> safeCopyOf(const QByteArray& before) {
    const QByteArray target = nativeName(target_);
    const QByteArray folder =
        folderTakesNewFiles(target_) ? folderOf(target) : nativeName(QDir::tempPath());
    auto copy = std::make_unique<NewFile>(folder, fileNameOf(target), 0600);
    if (copy->fd() < 0) throw failure(qt_error_string(copy->error()));
    const int error = writeAll(copy->fd(), before, 0);
    if (error != 0) throw failure(qt_error_string(error));
    if (::fsync(copy->fd()) != 0) throw failure(qt_error_string(errno));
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
