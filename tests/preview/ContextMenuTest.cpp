// The preview's context menu holds only items that work there: no saving through downloads the
// preview does not take, no source viewer or new windows it has nowhere to show.
#include <QApplication>
#include <QMenu>
#include <QWebEnginePage>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using ContextMenu = Preview;

QMenu* shownMenu() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) return menu;
  return nullptr;
}

TEST_F(ContextMenu, OffersOnlyWhatWorksInThePreview) {
  putHtml(
      u"<body style='margin:0'><a href='other.html' style='display:block;height:100vh'>"
      u"<img src='data:image/gif;base64,R0lGODlhAQABAAAAACw=' width=50 height=50></a>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  QWebEngineView* view = browser();
  QWidget* page = view->focusProxy();
  ASSERT_NE(page, nullptr);

  // On a link around an image the engine offers the most: link, image and page items.
  QTest::mouseClick(page, Qt::RightButton, {}, QPoint(10, 10));
  ASSERT_TRUE(waitUntil([] { return shownMenu() != nullptr; }, kLoadTimeoutMs));
  QMenu* menu = shownMenu();
  const QList<QAction*> items = menu->actions();

  const QWebEnginePage::WebAction unworkable[] = {
      QWebEnginePage::SavePage,           QWebEnginePage::ViewSource,
      QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::DownloadImageToDisk,
      QWebEnginePage::OpenLinkInNewTab,   QWebEnginePage::OpenLinkInNewWindow,
  };
  for (QWebEnginePage::WebAction action : unworkable)
    EXPECT_FALSE(items.contains(view->page()->action(action)))
        << view->page()->action(action)->text().toStdString();
  EXPECT_TRUE(items.contains(view->page()->action(QWebEnginePage::CopyLinkToClipboard)));
  for (qsizetype i = 0; i < items.size(); ++i) {
    const bool doubled = i > 0 && items[i]->isSeparator() && items[i - 1]->isSeparator();
    const bool atAnEnd = (i == 0 || i == items.size() - 1) && items[i]->isSeparator();
    EXPECT_FALSE(doubled || atAnEnd) << "a stray separator at " << i;
  }
  menu->close();
}

}  // namespace
}  // namespace tavelin::testing
