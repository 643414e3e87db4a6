#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "PlatformFailure.h"
#include "formats/PaneSnapshot.h"

namespace tavelin::platform {

// Where the panes' unsaved text is kept while the program runs, so that a crash, a kill or a
// power loss does not take it. Each running program keeps its own snapshots; a program that ended
// without its window closing leaves them behind for the next start. Panes are named by a short
// key ("html", "css", "js"). Every operation may raise PlatformFailure.
class SnapshotStore {
 public:
  // What a program that did not end normally left behind.
  struct LeftBehind {
    std::map<QString, formats::PaneSnapshot> panes;  // by pane key
    QDateTime taken;                                 // when the newest of them was written
    // Snapshots there that cannot be read (damaged, or not written by this program), by path:
    // not offered, and not removed either, as they are not ours to throw away.
    QStringList unreadable;
    bool empty() const { return panes.empty(); }
  };

  virtual ~SnapshotStore() = default;

  // Replaces the pane's snapshot. Returns at once: the text is encoded and written in the
  // background, durably and all or nothing, in the order asked.
  virtual void keep(const QString& pane, const formats::PaneSnapshot& snapshot) = 0;
  // Removes the pane's snapshot, once every keep asked before it is done.
  virtual void drop(const QString& pane) = 0;
  // Removes every snapshot of this program: it ends normally.
  virtual void dropAll() = 0;

  // The snapshots of the latest program that ended without closing its window, claimed so that no
  // other program running now offers them too; empty when there are none. Others left behind wait
  // for a later start.
  virtual LeftBehind claimLeftBehind() = 0;
  // Removes what claimLeftBehind returned, once every keep asked before it is done: text put back
  // into the panes is safe again before the old copy goes, and if the last of those keeps failed
  // the old copy stays for the next start.
  virtual void discardLeftBehind() = 0;

  // Called on the UI thread after each background write or removal: nullopt when it worked, or
  // what went wrong.
  virtual void onDone(std::function<void(const std::optional<PlatformFailure>&)> handler) = 0;
};

}  // namespace tavelin::platform
