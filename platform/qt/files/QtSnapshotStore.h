#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

#include "SerialWorker.h"
#include "SnapshotStore.h"

namespace tavelin::platform {

// The snapshots as files in the user's own data folder: one folder per running program, held by
// a lock file for as long as the program lives, with one file per pane written through QSaveFile.
// A folder whose program is gone (its lock is stale, or it was made before the machine last
// started) holds what that program left behind. Folders are 0700, files 0600.
class QtSnapshotStore : public QObject, public SnapshotStore {
  Q_OBJECT

 public:
  // The folder every program's snapshots live under: "recovery" in the application's data folder.
  static QString defaultRoot();

  explicit QtSnapshotStore(QString root = defaultRoot());
  // Finishes every write and removal asked for. Snapshots not dropped stay for the next start.
  ~QtSnapshotStore() override;

  void keep(const QString& pane, const formats::PaneSnapshot& snapshot) override;
  void drop(const QString& pane) override;
  void dropAll() override;
  LeftBehind claimLeftBehind() override;
  void discardLeftBehind() override;
  void onDone(std::function<void(const std::optional<PlatformFailure>&)> handler) override;

  const QString& root() const { return root_; }
  // This program's folder, made when its first snapshot is written. Read on the UI thread only
  // once done() has been seen.
  QString sessionFolder() const;

 Q_SIGNALS:
  // After each background write or removal, once its outcome has reached the UI thread.
  void done(bool ok);

 private:
  struct Session;
  using Task = std::function<void(Session&)>;
  void post(Task task);

  const QString root_;
  std::function<void(const std::optional<PlatformFailure>&)> doneHandler_;
  // The left-behind folder claimed at start, until it is discarded.
  QString claimedFolder_;
  QStringList claimedUnreadable_;  // left where they are: not ours to throw away
  std::unique_ptr<QLockFile> claimedLock_;
  std::unique_ptr<Session> session_;  // touched by worker tasks only
  SerialWorker worker_;               // last: stopped before what its tasks use goes
};

}  // namespace tavelin::platform
