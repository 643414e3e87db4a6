#include "PaneRecovery.h"

#include <QDir>
#include <QLocale>
#include <algorithm>

#include "formats/FileName.h"

using namespace Qt::StringLiterals;

namespace tavelin::editor {

PaneRecovery::PaneRecovery(platform::SnapshotStore* store, platform::MessageBox& messageBox,
                           std::vector<Pane> panes)
    : store_(store), messageBox_(messageBox), panes_(std::move(panes)), kept_(panes_.size()) {
  quiet_.setSingleShot(true);
  QObject::connect(&quiet_, &QTimer::timeout, [this] { takeSnapshots(); });
  if (store_)
    store_->onDone([this](const std::optional<platform::PlatformFailure>& failure) {
      if (failure)
        reportOnce(*failure);
      else
        reported_ = false;
    });
}

PaneRecovery::~PaneRecovery() {
  if (!store_) return;
  store_->onDone(nullptr);  // outcomes arriving after this have nobody left to tell
  try {
    store_->dropAll();
  } catch (...) {
    // Ending the program must not fail; what stays is offered at the next start.
  }
}

void PaneRecovery::changed(std::size_t pane) {
  if (!store_ || pane >= kept_.size()) return;
  ++kept_[pane].changes;
  schedule(true);
}

void PaneRecovery::schedule(bool restart) {
  if (!waiting_.isValid()) waiting_.start();
  // Typing that never pauses still gets a snapshot now and then: the timer keeps its time.
  if (quiet_.isActive() && (!restart || waiting_.elapsed() >= kLongest.count())) return;
  quiet_.start(kQuiet);
}

bool PaneRecovery::outdated(std::size_t i) const {
  const Pane& pane = panes_[i];
  const Kept& kept = kept_[i];
  return !kept.kept || !kept.binding.unsaved || kept.changes != kept.keptChanges ||
         kept.binding.file != pane.file || kept.binding.hasFile != (pane.hasFile == vbTrue) ||
         kept.binding.format != pane.box.fileFormat();
}

bool PaneRecovery::anyUnsaved() const {
  return std::any_of(panes_.begin(), panes_.end(),
                     [](const Pane& pane) { return pane.dirty == vbTrue; });
}

// A clean pane's file, without its text: nothing to read from the pane, so kept at once.
void PaneRecovery::keepBinding(std::size_t i) {
  const Pane& pane = panes_[i];
  formats::PaneSnapshot binding;
  binding.file = pane.file;
  binding.hasFile = true;
  binding.unsaved = false;
  store_->keep(pane.key, binding);
  kept_[i].kept = true;
  kept_[i].binding = std::move(binding);
}

// A clean pane keeps its file's name while another pane's text is unsaved; otherwise nothing.
void PaneRecovery::followSavedPane(std::size_t i) {
  const Pane& pane = panes_[i];
  Kept& kept = kept_[i];
  const bool wanted = pane.hasFile == vbTrue && anyUnsaved();
  if (wanted && !(kept.kept && !kept.binding.unsaved && kept.binding.file == pane.file)) {
    keepBinding(i);
  } else if (!wanted && kept.kept) {
    store_->drop(pane.key);
    kept.kept = false;
  }
}

void PaneRecovery::settle() {
  if (!store_) return;
  try {
    for (std::size_t i = 0; i < panes_.size(); ++i) {
      if (panes_[i].dirty == vbFalse) {
        // Only what is kept already follows at once; a new binding waits for the text's snapshot.
        if (kept_[i].kept) followSavedPane(i);
      } else if (!quiet_.isActive() && outdated(i)) {
        schedule(false);
      }
    }
  } catch (const platform::PlatformFailure& failure) {
    reportOnce(failure);
  }
}

void PaneRecovery::takeSnapshots() {
  if (!store_) return;
  quiet_.stop();
  waiting_.invalidate();
  try {
    for (std::size_t i = 0; i < panes_.size(); ++i) {
      const Pane& pane = panes_[i];
      if (pane.dirty == vbFalse || !outdated(i)) continue;
      formats::PaneSnapshot snapshot;
      snapshot.text = pane.box.text();
      snapshot.file = pane.file;
      snapshot.hasFile = pane.hasFile == vbTrue;
      snapshot.format = pane.box.fileFormat();
      if (snapshot.hasFile) snapshot.stamp = pane.box.fileStamp(pane.file);
      store_->keep(pane.key, snapshot);
      Kept& kept = kept_[i];
      kept.kept = true;
      kept.keptChanges = kept.changes;
      snapshot.text.clear();
      kept.binding = std::move(snapshot);
    }
    for (std::size_t i = 0; i < panes_.size(); ++i)
      if (panes_[i].dirty == vbFalse) followSavedPane(i);
  } catch (const platform::PlatformFailure& failure) {
    reportOnce(failure);
  }
}

void PaneRecovery::reportOnce(const platform::PlatformFailure& failure) {
  // Every later snapshot meets the same full disk or missing permission; one message says it.
  if (reported_) return;
  reported_ = true;
  messageBox_.reportFailure(
      failure.describe() + u"\n程序若意外退出，尚未保存的内容将无法找回，请尽快保存。"_s,
      u"Tavelin"_s);
}

QString PaneRecovery::question(const platform::SnapshotStore::LeftBehind& left) const {
  QString lines;
  for (const Pane& pane : panes_) {
    const auto it = left.panes.find(pane.key);
    if (it == left.panes.end() || !it->second.unsaved) continue;
    const QString file = it->second.hasFile ? formats::shownName(it->second.file) : u"未命名"_s;
    lines += u"\n    "_s + pane.caption + u"（"_s + file + u"）"_s;
  }
  return u"Tavelin 上次没有正常退出，以下内容尚未保存：%1\n（记录于 %2）\n\n要恢复这些内容吗？"
         u"选“否”将丢弃它们。"_s.arg(lines, QLocale().toString(left.taken, QLocale::ShortFormat));
}

void PaneRecovery::offer() {
  if (!store_) return;
  platform::SnapshotStore::LeftBehind left;
  try {
    left = store_->claimLeftBehind();
  } catch (const platform::PlatformFailure& failure) {
    // Nothing is removed: what could not be read stays for a later start.
    messageBox_.reportFailure(failure.describe(), u"Tavelin"_s);
    return;
  }
  // Each start that finds them says so again: they stay until the user deals with them.
  QStringList unreadable;
  for (const QString& path : left.unreadable)
    unreadable << platform::PlatformFailure(u"读取上次留下的未保存内容"_s, path,
                                            u"快照已损坏或不是本程序写的，已留在原处，未恢复"_s)
                      .describe();
  if (!unreadable.isEmpty()) messageBox_.reportFailure(unreadable.join(u'\n'), u"Tavelin"_s);
  if (left.empty()) return;
  // Files of saved panes alone are nothing to ask about: they go.
  const bool unsaved = std::any_of(left.panes.begin(), left.panes.end(),
                                   [](const auto& pane) { return pane.second.unsaved; });
  if (unsaved &&
      messageBox_.askYesNo(question(left), u"恢复未保存的内容"_s) == platform::MessageBox::Yes)
    restore(left);
  // Declined, the text is dropped on purpose; restored, it is kept anew before the old copy goes.
  store_->discardLeftBehind();
}

void PaneRecovery::restore(const platform::SnapshotStore::LeftBehind& left) {
  for (const Pane& pane : panes_) {
    const auto it = left.panes.find(pane.key);
    if (it == left.panes.end()) continue;
    const formats::PaneSnapshot& snapshot = it->second;
    if (!snapshot.unsaved) {
      // A file given on the command line is what the user asked for now, and no text is lost.
      if (!snapshot.hasFile || pane.hasFile == vbTrue) continue;
      try {
        pane.reopen(snapshot.file);
      } catch (const platform::PlatformFailure& failure) {
        messageBox_.reportFailure(failure.describe(), u"Tavelin"_s);
      }
      continue;
    }
    pane.box.setText(snapshot.text);
    pane.box.setFileFormat(snapshot.format);
    pane.file = snapshot.hasFile ? snapshot.file : QString();
    pane.hasFile = snapshot.hasFile ? vbTrue : vbFalse;
    // Save asks before it overwrites what another program wrote while this one was down.
    if (snapshot.hasFile && snapshot.stamp) pane.box.setFileStamp(snapshot.file, *snapshot.stamp);
    pane.restored();
  }
  takeSnapshots();
}

}  // namespace tavelin::editor
