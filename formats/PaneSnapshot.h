#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "formats/FileStamp.h"
#include "formats/TextFileFormat.h"

namespace tavelin::formats {

// One pane's unsaved text with everything needed to put it back as it was: the file the pane is
// bound to, how that file is written and what it was when the pane last read or wrote it. Kept on
// disk until the pane is saved.
struct PaneSnapshot {
  QString text;
  QString file;  // the pane's own file; empty when it has none
  bool hasFile = false;
  TextFileFormat format;
  // So that Save still asks before it overwrites what another program wrote to the file while
  // this program was down. None for a pane without a file, and in snapshots of earlier versions.
  std::optional<FileStamp> stamp;
  // False for a pane that holds its file as it is on disk: the snapshot keeps only the binding,
  // so that a restore opens the file into that pane again, and has no text.
  bool unsaved = true;

  friend bool operator==(const PaneSnapshot&, const PaneSnapshot&) = default;

  // Fields with their lengths, the text last and as UTF-8, so that a person who must can still
  // read the text out of the file by hand. fromBytes refuses anything cut short or not written by
  // toBytes, and still reads the snapshots earlier versions wrote.
  QByteArray toBytes() const;
  static std::optional<PaneSnapshot> fromBytes(QByteArrayView bytes);
};

}  // namespace tavelin::formats
