/*
 * Owns raw descriptors and reads whole regular files. readRegularFile checks the file type by
 * name, opens without blocking, checks again on the descriptor, then reads in chunks up to one
 * byte past the limit. That spare byte catches a file that is larger than its claimed size.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "PlatformFailure.h"
#include "formats/FileName.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

constexpr qint64 kChunk = 1 << 20;

}  // namespace

Descriptor::~Descriptor() {
  // A released descriptor or a failed open holds -1, so nothing is closed twice or closed at all.
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

QString notRegularFileReason(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return {};
  if (S_ISDIR(status.st_mode)) return qt_error_string(EISDIR);
  if (S_ISFIFO(status.st_mode)) return u"这是一个命名管道（FIFO），不是普通文件"_s;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return u"这是一个设备，不是普通文件"_s;
  if (S_ISSOCK(status.st_mode)) return u"这是一个套接字，不是普通文件"_s;
  return u"这不是普通文件"_s;
}

FileContent readRegularFile(const QString& path, qint64 limit, const QString& operation) {
  auto fail = [&](const QString& reason) { return PlatformFailure(operation, path, reason); };
  const QByteArray name = formats::nativeName(path);
  struct stat status {};
  if (::stat(name.constData(), &status) != 0) throw fail(qt_error_string(errno));
  if (QString reason = notRegularFileReason(status); !reason.isEmpty()) throw fail(reason);

  const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw fail(qt_error_string(errno));
  if (::fstat(fd.get(), &status) != 0) throw fail(qt_error_string(errno));
  if (QString reason = notRegularFileReason(status); !reason.isEmpty()) throw fail(reason);
  const QString tooLarge = u"文件大于 %1 MB"_s.arg(limit / (1024 * 1024));
  if (status.st_size > limit) throw fail(tooLarge);

  QByteArray bytes;
  bytes.reserve(qsizetype(status.st_size) + 1);
  for (;;) {
    // Each read is capped at limit + 1 minus what is held. With a 10 MB limit and 10 MB already
    // read, room is 1: one more byte pushes the size past the limit and throws.
    const qint64 room = qMin(kChunk, limit + 1 - bytes.size());
    const qsizetype had = bytes.size();
    bytes.resize(had + room);
    const ssize_t n = ::read(fd.get(), bytes.data() + had, size_t(room));
    // Saved before the resize, which may change errno.
    const int error = errno;
    // Shrinks back to the bytes actually read: on a failed read (n is -1) back to `had`.
    bytes.resize(had + qMax<ssize_t>(n, 0));
    // A read interrupted by a signal is simply retried.
    if (n < 0 && error == EINTR) continue;
    if (n < 0) throw fail(qt_error_string(error));
    if (n == 0) break;
    if (bytes.size() > limit) throw fail(tooLarge);
  }
  return {bytes, stampOf(status, bytes)};
}

}  // namespace tavelin::platform
