#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "formats/TextFileFormat.h"

namespace tavelin::formats {

// One pane's unsaved text with everything needed to put it back as it was: the file the pane is
// bound to and how that file is written. Kept on disk until the pane is saved.
struct PaneSnapshot {
  QString text;
  QString file;  // the pane's own file; empty when it has none
  bool hasFile = false;
  TextFileFormat format;

  friend bool operator==(const PaneSnapshot&, const PaneSnapshot&) = default;

  // Fields with their lengths, the text last and as UTF-8, so that a person who must can still
  // read the text out of the file by hand. fromBytes refuses anything cut short or not written by
  // toBytes.
  QByteArray toBytes() const;
  static std::optional<PaneSnapshot> fromBytes(QByteArrayView bytes);
};

}  // namespace tavelin::formats
