#pragma once

#include <QString>

namespace tavelin::platform {

// Readies `file` to be written as the user's own: its missing folders are made, readable by the
// user alone (0700), and it is refused, with the reason, when the folder it lies in belongs to
// another user or others may write in it, or when the file is a symbolic link or not a regular
// file. Throws PlatformFailure naming `file`.
void preparePrivateFile(const QString& file);

}  // namespace tavelin::platform
