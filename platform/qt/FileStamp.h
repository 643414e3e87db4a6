#pragma once

#include <sys/stat.h>

#include <QByteArrayView>
#include <QString>
#include <cstddef>

namespace tavelin::platform {

// A file as the program last read or wrote it, to tell later whether another program changed it.
struct FileStamp {
  qint64 size = -1;
  qint64 modifiedNs = 0;  // modification time, nanoseconds since the epoch
  qint64 takenNs = 0;     // when the stamp was taken, by the same clock
  std::size_t contentHash = 0;
};

FileStamp stampOf(const struct stat& status, QByteArrayView content);

// Whether the file at path is no longer what the stamp saw. Another size tells at once. The same
// modification time tells that nothing changed only when that time lay well before the stamp was
// taken: file times move in steps of a clock tick, so a write just after ours may leave the time
// as it was. Otherwise the content is read and compared, which also lets a file that was only
// touched count as unchanged. A file that is gone, or cannot be looked at, has not changed: there
// is nothing of another program's to keep, and a write will say what is wrong.
bool changedSince(const QString& path, const FileStamp& stamp);

// The same file, however it is named: an absolute path with every symbolic link resolved, also
// when the last link's target does not exist yet.
QString resolvedPath(const QString& path);

}  // namespace tavelin::platform
