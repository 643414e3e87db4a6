#pragma once

#include <QString>
#include <optional>

namespace tavelin::platform {

// The folder that could not be made, and the system's reason (an errno value).
struct FolderFailure {
  QString folder;
  int error = 0;
};

// Like mkdir -p, but every folder it makes is the user's alone (0700, whatever the umask). A
// part of the path that exists but is no folder fails with ENOTDIR there, so the user is told
// which folder could not be made and why, not of a missing file later.
std::optional<FolderFailure> makePrivateFolders(const QString& folder);

// Readies `file` to be written as the user's own: its missing folders are made, readable by the
// user alone (0700), and it is refused, with the reason, when the folder it lies in belongs to
// another user or others may write in it, or when the file is a symbolic link or not a regular
// file. Throws PlatformFailure naming `file`.
void preparePrivateFile(const QString& file);

}  // namespace tavelin::platform
