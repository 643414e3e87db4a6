// What the window remembers between runs: its switches, the files opened recently and the page
// the panes last held.
#include "Remembered.h"

#include <QFileInfo>
#include <cmath>

#include "PaneForFile.h"
#include "PreviewLayout.h"
#include "Settings.h"
#include "formats/FileName.h"
#include "frmM.h"

using namespace Qt::StringLiterals;

namespace tavelin::editor {
namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

}  // namespace

void frmM::recallSettings() {
  if (!services_.settings) return;
  const platform::Settings& settings = *services_.settings;
  struct Recalling {
    bool& flag;
    ~Recalling() { flag = false; }
  } recalling{recalling_ = true};

  setLineNumbersShown(settings.flag(key(keys::kLineNumbers), lineNumbersShown()));
  setSyncHighlight(settings.flag(key(keys::kSyncHighlight), syncHighlight()));
  mnuViewLive.setChecked(settings.flag(key(keys::kLivePreview), mnuViewLive.checked()));
  setCompletion(settings.flag(key(keys::kCompletion), completion()));
  // A width the View menu does not offer, or a zoom that is no number, was not written here:
  // the described start is kept rather than lay the page out at a width nobody chose.
  const double width = settings.number(key(keys::kPreviewWidth), previewWidth_);
  for (const PageWidthItem& row : kPageWidths)
    if (row.width == width) setPreviewWidth(row.width);
  const double zoom = settings.number(key(keys::kPreviewZoom), previewZoom_);
  if (std::isfinite(zoom)) setPreviewZoom(zoom);
  const double paneZoom = settings.number(key(keys::kPaneZoom), paneZoom_);
  if (std::isfinite(paneZoom)) setPaneZoom(paneZoom);

  for (const QString& file : settings.list(key(keys::kRecentFiles)))
    if (!file.isEmpty() && !recentFiles_.contains(file) && recentFiles_.size() < keys::kRecentCount)
      recentFiles_ << file;
  showRecentFiles();
}

void frmM::remember(const char* name, bool on) {
  if (services_.settings && !recalling_) services_.settings->setFlag(key(name), on);
}

void frmM::rememberNumber(const char* name, double value) {
  if (services_.settings && !recalling_) services_.settings->setNumber(key(name), value);
}

void frmM::rememberRecent(const QString& path) {
  recentFiles_.removeAll(path);
  recentFiles_.prepend(path);
  if (recentFiles_.size() > keys::kRecentCount) recentFiles_.resize(keys::kRecentCount);
  if (services_.settings) services_.settings->setList(key(keys::kRecentFiles), recentFiles_);
  showRecentFiles();
}

void frmM::showRecentFiles() { window_->menuItem("mnuFileRecent").setEntries(recentFiles_); }

void frmM::mnuFileRecent_Click(int Index) {
  if (Index < 0 || Index >= recentFiles_.size()) return;
  const QString path = recentFiles_[Index];
  if (!QFileInfo::exists(path)) {
    recentFiles_.removeAt(Index);
    if (services_.settings) services_.settings->setList(key(keys::kRecentFiles), recentFiles_);
    showRecentFiles();
    services_.messageBox.reportFailure(
        u"“%1”已不存在，已从最近打开的文件中移除。"_s.arg(formats::shownName(path)),
        u"最近打开的文件"_s);
    return;
  }
  openFiles({path});
}

void frmM::rememberPage() {
  if (!services_.settings || recalling_) return;
  const QStringList page = {blnHtmlHasFile == vbTrue ? strHtmlFile : QString(),
                            blnCssHasFile == vbTrue ? strCssFile : QString(),
                            blnJsHasFile == vbTrue ? strJsFile : QString()};
  // A window that never held a file (closed at once, say) leaves the last page as it was.
  if (std::all_of(page.begin(), page.end(), [](const QString& file) { return file.isEmpty(); }))
    return;
  services_.settings->setList(key(keys::kLastPage), page);
}

void frmM::mnuFileLastPage_Click() { reopenLastPage(); }

void frmM::reopenLastPage() {
  const QStringList page =
      services_.settings ? services_.settings->list(key(keys::kLastPage)) : QStringList();
  QStringList gone;
  bool any = false;
  // The HTML pane last: the window's caption names its file.
  for (int i = int(std::min<qsizetype>(page.size(), panes_.size())) - 1; i >= 0; --i) {
    const QString& file = page[i];
    if (file.isEmpty()) continue;
    any = true;
    if (!QFileInfo::exists(file)) {
      gone << formats::shownName(file);
      continue;
    }
    guarded([&] {
      openInto(*panes_[size_t(i)], file);
      markSaved(*panes_[size_t(i)]);
    });
  }
  if (!any)
    services_.messageBox.inform(u"还没有记住上次的网页。"_s, u"重新打开上次的网页"_s);
  else if (!gone.isEmpty())
    services_.messageBox.reportFailure(
        u"上次的网页中这些文件已不存在，没有打开：\n\n%1"_s.arg(gone.join(u'\n')),
        u"重新打开上次的网页"_s);
}

}  // namespace tavelin::editor
