#include "PreviewContextMenu.h"

#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace tavelin::platform {
namespace {

// Saving goes through the engine's downloads, which the preview does not take; the others open a
// window or a tab of a browser, which the preview has none of.
constexpr QWebEnginePage::WebAction kWithoutABrowser[] = {
    QWebEnginePage::SavePage,
    QWebEnginePage::ViewSource,
    QWebEnginePage::DownloadLinkToDisk,
    QWebEnginePage::DownloadImageToDisk,
    QWebEnginePage::DownloadMediaToDisk,
    QWebEnginePage::OpenLinkInNewWindow,
    QWebEnginePage::OpenLinkInNewTab,
    QWebEnginePage::OpenLinkInNewBackgroundTab,
    QWebEnginePage::InspectElement,
};

// Separators left at an end or next to each other once items are gone.
void tidySeparators(QMenu& menu) {
  QAction* previous = nullptr;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() && (!previous || previous->isSeparator())) {
      menu.removeAction(action);
      continue;
    }
    previous = action;
  }
  if (previous && previous->isSeparator()) menu.removeAction(previous);
}

}  // namespace

QMenu* previewContextMenu(QWebEngineView& view) {
  QMenu* menu = view.createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QWebEnginePage::WebAction unusable : kWithoutABrowser)
    menu->removeAction(view.page()->action(unusable));
  tidySeparators(*menu);
  return menu;
}

}  // namespace tavelin::platform
