#include "FileStamp.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "RegularFile.h"
#include "formats/ContentHash.h"
#include "formats/FileName.h"

namespace tavelin::platform {
namespace {

// Far longer than a tick of the clock that stamps file times.
constexpr qint64 kSettledNs = 2'000'000'000;

qint64 nanoseconds(const struct timespec& time) {
  return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Whether the change time lay well before the stamp was taken. A stamp read back from a snapshot
// may hold any numbers, so the difference is taken where it cannot overflow.
bool settledBefore(const FileStamp& stamp) {
  return stamp.takenNs > stamp.changedNs &&
         quint64(stamp.takenNs) - quint64(stamp.changedNs) > quint64(kSettledNs);
}

}  // namespace

FileStamp stampOf(const struct stat& status, QByteArrayView content) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  FileStamp stamp;
  stamp.size = qint64(status.st_size);
  stamp.modifiedNs = nanoseconds(status.st_mtim);
  stamp.takenNs = nanoseconds(now);
  stamp.contentHash = formats::contentHash(content);
  stamp.changedNs = nanoseconds(status.st_ctim);
  return stamp;
}

bool changedSince(const QString& path, const FileStamp& stamp) {
  const QByteArray name = formats::nativeName(path);
  struct stat status {};
  if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (qint64(status.st_size) != stamp.size) return true;
  if (stamp.changedNs != 0 && nanoseconds(status.st_ctim) == stamp.changedNs &&
      nanoseconds(status.st_mtim) == stamp.modifiedNs && settledBefore(stamp))
    return false;
  const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  QByteArray content(stamp.size, Qt::Uninitialized);
  qint64 got = 0;
  while (got < stamp.size) {
    const ssize_t n = ::read(fd.get(), content.data() + got, size_t(stamp.size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  return got != stamp.size || formats::contentHash(content) != stamp.contentHash;
}

QString resolvedPath(const QString& path) {
  QByteArray name = formats::nativeName(formats::absoluteName(path));
  // A loop of links ends here too; what the loop leads to is for the caller's open to report.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size()) break;
    target.truncate(length);
    name = target.startsWith('/') ? target : name.left(name.lastIndexOf('/') + 1) + target;
  }
  const std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(name.constData(), nullptr),
                                                              &std::free);
  if (canonical) return formats::nameFromNative(canonical.get());
  return formats::absoluteName(formats::nameFromNative(name));
}

}  // namespace tavelin::platform
