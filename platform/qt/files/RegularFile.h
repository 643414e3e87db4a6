#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>

#include "FileStamp.h"

namespace tavelin::platform {

// An open file descriptor, closed when it goes unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release();

 private:
  int fd_;
};

// Why a file that is not a regular file cannot be opened or replaced, in the user's words; empty
// for a regular file. A folder gets the operating system's own reason.
QString notRegularFileReason(const struct stat& status);

struct FileContent {
  QByteArray bytes;
  FileStamp stamp;
};

// Reads a regular file whole. Anything else is refused before it is opened, since a FIFO would
// wait for a writer forever and a device may never end, and again after, in case the name was
// given to something else in between; it is opened without waiting. Never more than `limit`
// bytes are read, whatever size the file claims: files under /proc claim none. Throws
// PlatformFailure for `operation` with the file and the reason.
FileContent readRegularFile(const QString& path, qint64 limit, const QString& operation);

}  // namespace tavelin::platform
