#pragma once

#include <QtGlobal>

namespace tavelin::formats {

// A file as the program last read or wrote it, to tell later whether another program changed it
// (platform/qt/files/FileStamp.h takes and compares stamps). Plain data, so that a recovery
// snapshot can carry it over a restart.
struct FileStamp {
  qint64 size = -1;
  qint64 modifiedNs = 0;    // modification time, nanoseconds since the epoch
  qint64 takenNs = 0;       // when the stamp was taken, by the same clock
  quint64 contentHash = 0;  // formats::contentHash of the bytes
  // Status change time, by the same clock; 0 when unknown. Unlike the modification time, no
  // program can set it back, so a file whose change time is still this one was not written.
  qint64 changedNs = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace tavelin::formats
