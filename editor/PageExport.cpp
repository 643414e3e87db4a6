#include "PageExport.h"

#include <QFileInfo>
#include <QUrl>

#include "Links.h"
#include "preview/StandalonePage.h"

using namespace Qt::StringLiterals;

namespace tavelin::editor {

QByteArray standalonePageOfPanes(const PreviewPanes& panes, bool leadToFolder) {
  const auto site = previewOfPanes(panes, false);
  const preview::Answer page = site->resolve(site->pageUrl());
  const QString joined = page.document ? QString::fromUtf8(page.document->bytes) : QString();
  // A page without a file of its own has no folder of its own to lead to.
  const QUrl folder =
      leadToFolder && !panes.htmlFile.isEmpty()
          ? QUrl::fromLocalFile(site->root().endsWith(u'/') ? site->root() : site->root() + u'/')
          : QUrl();
  return preview::standalonePage(joined, folder);
}

QString BrowserPageFile() { return QFileInfo(PreviewFile()).absolutePath() + u"/browser.html"_s; }

QString BrowserCommandLine(const QString& file) {
  // As an address, the name has no blank or quote the command line would split it at.
  const QString address = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
#ifdef Q_OS_WIN
  return u"explorer.exe "_s + address;
#else
  return u"xdg-open "_s + address;
#endif
}

}  // namespace tavelin::editor
