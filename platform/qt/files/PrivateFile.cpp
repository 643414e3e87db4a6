/*
 * Checks, before a file is written, that no other user can redirect the write. makePrivateFolders
 * creates each missing folder of a path as 0700. preparePrivateFile calls it for the file's
 * folder, then refuses a folder owned by another user or writable by group or others, and a file
 * that is a link or not regular. Each refusal throws PlatformFailure under "保存".
 */
#include "PrivateFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "PlatformFailure.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

[[noreturn]] void refuse(const QString& file, const QString& reason) {
  throw PlatformFailure(u"保存"_s, file, reason);
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

// Builds the absolute path one part at a time from the root. Folders that already exist are left
// as they are, so only newly made ones become 0700. Stops at the first part that fails and returns
// it with its errno.
std::optional<FolderFailure> makePrivateFolders(const QString& folder) {
  const QStringList parts =
      QDir::cleanPath(QDir(folder).absolutePath()).split(u'/', Qt::SkipEmptyParts);
  QString prefix;
  for (const QString& part : parts) {
    prefix += u'/' + part;
    if (::mkdir(native(prefix).constData(), 0700) == 0) {
      // The umask may have taken bits the owner needs; it never adds any.
      ::chmod(native(prefix).constData(), 0700);
      continue;
    }
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(native(prefix).constData(), &st) == 0 && S_ISDIR(st.st_mode))
      continue;
    // mkdir gave EEXIST but the part is no folder: ENOTDIR when stat succeeds (a regular file),
    // else stat's own errno, e.g. ENOENT for a link whose target is gone.
    const int reason =
        error == EEXIST ? (::stat(native(prefix).constData(), &st) == 0 ? ENOTDIR : errno) : error;
    return FolderFailure{prefix, reason};
  }
  return std::nullopt;
}

void preparePrivateFile(const QString& file) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  const QString folder = QFileInfo(absolute).absolutePath();
  if (const auto failure = makePrivateFolders(folder))
    refuse(file, u"无法创建文件夹\u201C%1\u201D：%2"_s.arg(failure->folder,
                                                           qt_error_string(failure->error)));

  struct stat st {};
  if (::stat(native(folder).constData(), &st) != 0)
    refuse(file, u"无法读取文件夹\u201C%1\u201D：%2"_s.arg(folder, qt_error_string(errno)));
  // Whoever may write in the folder can swap the file for a link to anything the user owns.
  if (st.st_uid != ::geteuid())
    refuse(file, u"文件夹\u201C%1\u201D属于另一个用户，不在其中写入"_s.arg(folder));
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    refuse(file, u"其他用户可以写入文件夹\u201C%1\u201D，不在其中写入"_s.arg(folder));

  // lstat, not stat, so that a link in the file's place is seen as a link; a file that does not
  // exist yet passes.
  if (::lstat(native(absolute).constData(), &st) != 0) {
    if (errno == ENOENT) return;
    refuse(file, qt_error_string(errno));
  }
  if (S_ISLNK(st.st_mode))
    refuse(file, u"它是一个符号链接，不通过它写入，以免改写它所指向的文件"_s);
  if (!S_ISREG(st.st_mode)) refuse(file, u"它不是普通文件"_s);
}

}  // namespace tavelin::platform
