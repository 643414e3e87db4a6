#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavelin::platform {

// Writes `bytes` as the whole content of the file at `path`, as Save writes a pane: a failed write
// leaves what was there whole, and a file written over stays itself (its mode, owner, links).
// Throws PlatformFailure naming the file.
void writeWholeFile(const QString& path, QByteArrayView bytes);

}  // namespace tavelin::platform
