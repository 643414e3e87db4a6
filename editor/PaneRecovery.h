#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

#include "RichTextPane.h"
#include "Services.h"
#include "SnapshotStore.h"
#include "VbTypes.h"

namespace tavelin::editor {

// Keeps the panes' unsaved text safe from a crash, a kill or a power loss: a snapshot of every
// pane with unsaved text shortly after typing stops, gone once the pane is saved and all gone at
// a normal exit; while any pane holds unsaved text, the files of the others too, so that a
// restore brings back every pane's binding; at start, the offer to bring back what a program that
// did not end normally left behind. Reading a pane's text is all a snapshot costs the UI thread;
// the store encodes and writes it in the background.
class PaneRecovery {
 public:
  // What recovery sees of one pane: its text and format, its binding and its unsaved mark.
  struct Pane {
    QString key;      // names the pane's snapshot
    QString caption;  // names the pane in the question
    platform::RichTextPane& box;
    QString& file;
    Boolean& hasFile;
    Boolean& dirty;
    // Called once the text and binding are back: the dirty flag, the unsaved caption and, where
    // the window shows a pane's file, its name.
    std::function<void()> restored;
    // Opens the file into the pane, as it is on disk now, and leaves the pane clean: how a pane
    // that held its file unchanged comes back. May raise PlatformFailure.
    std::function<void(const QString& file)> reopen;
  };

  // How long typing must have stopped before a snapshot is taken, and how long unbroken typing
  // may go without one.
  static constexpr std::chrono::milliseconds kQuiet{2000};
  static constexpr std::chrono::milliseconds kLongest{20000};

  // Without a store nothing is kept.
  PaneRecovery(platform::SnapshotStore* store, platform::MessageBox& messageBox,
               std::vector<Pane> panes);
  // A normal exit: every snapshot goes.
  ~PaneRecovery();
  PaneRecovery(const PaneRecovery&) = delete;
  PaneRecovery& operator=(const PaneRecovery&) = delete;

  // The pane's text changed: its snapshot is due once typing stops.
  void changed(std::size_t pane);
  // After every event: a pane saved since has nothing left to keep; a pane whose file or format
  // changed is kept anew.
  void settle();
  // At start: offers what was left behind and, on Yes, puts each pane back as it was.
  void offer();
  // Snapshots every pane whose unsaved text or binding changed since its last snapshot, now.
  void takeSnapshots();

 private:
  struct Kept {
    quint64 changes = 0;            // changes of the pane's text so far
    quint64 keptChanges = 0;        // ... when its snapshot was taken
    bool kept = false;              // a snapshot is stored or on its way
    formats::PaneSnapshot binding;  // the snapshot's file, format and flag; its text is not held
  };
  bool outdated(std::size_t pane) const;
  bool anyUnsaved() const;
  void keepBinding(std::size_t pane);
  void followSavedPane(std::size_t pane);
  void schedule(bool restart);
  void restore(const platform::SnapshotStore::LeftBehind& left);
  QString question(const platform::SnapshotStore::LeftBehind& left) const;
  void reportOnce(const platform::PlatformFailure& failure);

  platform::SnapshotStore* store_;
  platform::MessageBox& messageBox_;
  std::vector<Pane> panes_;
  std::vector<Kept> kept_;
  QTimer quiet_;
  QElapsedTimer waiting_;  // since the oldest change no snapshot holds yet
  bool reported_ = false;  // a failure was shown and nothing has worked since
};

}  // namespace tavelin::editor
