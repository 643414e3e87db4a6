#pragma once

#include <sys/stat.h>

#include <QByteArrayView>
#include <QString>

#include "formats/FileStamp.h"

namespace tavelin::platform {

using formats::FileStamp;

FileStamp stampOf(const struct stat& status, QByteArrayView content);

// Whether the file at path is no longer what the stamp saw. Another size tells at once. The same
// modification and change times tell that nothing changed only when the change time lay well
// before the stamp was taken: file times move in steps of a clock tick, so a write just after ours
// may leave them as they were. The modification time alone tells nothing, as any program may set
// it back. Otherwise the content is read and compared, which also lets a file that was only
// touched count as unchanged. A file that is gone, or cannot be looked at, has not changed: there
// is nothing of another program's to keep, and a write will say what is wrong.
bool changedSince(const QString& path, const FileStamp& stamp);

// The same file, however it is named: an absolute path with every symbolic link resolved, also
// when the last link's target does not exist yet.
QString resolvedPath(const QString& path);

}  // namespace tavelin::platform
