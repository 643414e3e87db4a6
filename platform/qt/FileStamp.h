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
  std::size_t contentHash = 0;
};

FileStamp stampOf(const struct stat& status, QByteArrayView content);

// Whether the file at path is no longer what the stamp saw. The size and time tell at once; the
// content is read and compared only when the time changed but the size did not (a program that
// touched the file without changing it). A file that is gone, or cannot be looked at, has not
// changed: there is nothing of another program's to keep, and a write will say what is wrong.
bool changedSince(const QString& path, const FileStamp& stamp);

// The same file, however it is named: an absolute path with every symbolic link resolved, also
// when the last link's target does not exist yet.
QString resolvedPath(const QString& path);

}  // namespace tavelin::platform
