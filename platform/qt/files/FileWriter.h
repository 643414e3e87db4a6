#pragma once

#include <QByteArrayView>
#include <QString>

#include "FileStamp.h"

namespace tavelin::platform {

// Writes bytes as the whole content of the file at path, so that a failed write leaves the old
// content whole, and the file stays itself:
// - through a symbolic link the target is written and the link stays;
// - only a regular file is replaced: a FIFO, a device or a socket is refused;
// - a new file takes the place of the old one atomically, with its mode (setgid included), owner,
//   group and extended attributes (ACLs among them);
// - where a new file cannot be that file (it has other hard links, or an owner or group this
//   process cannot give, or its folder does not let us add files), the file itself is written
//   over, after a copy of its old content is safely on disk; a failed write puts that back.
// Returns the stamp of what was written. Throws PlatformFailure("保存", path, reason).
FileStamp writeFileKeepingIdentity(const QString& path, QByteArrayView bytes);

}  // namespace tavelin::platform
