#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringList>

#include "FileBytes.h"
#include "QtSnapshotStore.h"

namespace tavelin::testing {

// Waits until the store has reported as many finished writes and removals as asked.
inline bool waitDone(QSignalSpy& done, int count = 1) {
  while (done.count() < count)
    if (!done.wait(10000)) return false;
  return true;
}

inline int modeOf(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return int(info.st_mode & 07777);
}

// Every file and folder under root, relative to it, sorted; lock files left out.
inline QStringList entriesUnder(const QString& root) {
  QStringList found;
  QDir base(root);
  std::function<void(const QString&)> walk = [&](const QString& folder) {
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
      if (entry.fileName().contains(QStringLiteral(".lock"))) continue;
      found << base.relativeFilePath(entry.filePath()) +
                   (entry.isDir() ? QStringLiteral("/") : QString());
      if (entry.isDir() && !entry.isSymLink()) walk(entry.filePath());
    }
  };
  walk(root);
  return found;
}

// What a program that did not end normally leaves: its snapshots written, its folder no longer
// held. (A killed program's lock file stays behind, naming a process that is gone; the lock is
// the store's own business, which the end-to-end test drives with a real kill.)
inline void leaveBehind(const QString& root,
                        const std::map<QString, formats::PaneSnapshot>& panes) {
  platform::QtSnapshotStore earlier(root);
  QSignalSpy done(&earlier, &platform::QtSnapshotStore::done);
  for (const auto& [key, snapshot] : panes) earlier.keep(key, snapshot);
  ASSERT_TRUE(waitDone(done, int(panes.size())));
  ASSERT_TRUE(done.count() == int(panes.size()) &&
              std::all_of(done.begin(), done.end(),
                          [](const QList<QVariant>& args) { return args.at(0).toBool(); }));
}

}  // namespace tavelin::testing
