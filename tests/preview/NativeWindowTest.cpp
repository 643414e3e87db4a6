// The main window's native window is made once: the browser view's engine, made at the first
// Run, must not make the toolkit destroy it and make it anew (on a desktop the window would
// blink and could lose its place, size and focus). The window is made for OpenGL before it is
// shown, draws in raster until the view arrives and composes the view through OpenGL from then
// on, so what the display server shows is checked too: the page inside the window, and the rest
// of the window as it was. Only a real display server shows this, so the test runs under Xvfb.
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using NativeWindow = Preview;

// The window as the display server has it, read back from the server.
QImage onScreen(QWidget& window) {
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

TEST_F(NativeWindow, StaysTheSameThroughTheFirstRunAndShowsThePageInIt) {
  if (QGuiApplication::platformName() != u"xcb"_s)
    GTEST_SKIP() << "needs an X server; ctest runs this under Xvfb";
  const WId before = mainWindow().winId();
  ASSERT_EQ(browser(), nullptr) << "the engine starts with the first page, not before";
  // The menu bar is drawn by the window's own backing store, before and after the view arrives.
  QWidget* bar = mainWindow().findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  const QRect barArea(bar->mapTo(&mainWindow(), QPoint(0, 0)), bar->size());
  QTest::qWait(200);
  const QImage barBefore = onScreen(mainWindow()).copy(barArea);
  ASSERT_GT(barBefore.width(), 0);

  const QColor pageColour(0x1e, 0x90, 0xff);
  putHtml(u"<html style=\"background:#1e90ff\"><body><p>第一页</p></body></html>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_EQ(pageText(), u"第一页"_s);

  EXPECT_EQ(mainWindow().winId(), before);
  EXPECT_TRUE(mainWindow().isVisible());
  // The page reaches the screen inside the main window: a point well inside the view, below the
  // text, shows the page's background.
  QWebEngineView* view = browser();
  ASSERT_NE(view, nullptr);
  const QPoint inside =
      view->mapTo(&mainWindow(), QPoint(view->width() / 2, view->height() * 3 / 4));
  QColor shown;
  const bool pageShown = waitUntil(
      [&] {
        shown = onScreen(mainWindow()).pixelColor(inside);
        return shown == pageColour;
      },
      kLoadTimeoutMs);
  EXPECT_TRUE(pageShown) << "the view shows " << shown.name().toStdString() << ", not the page's "
                         << pageColour.name().toStdString();
  EXPECT_EQ(onScreen(mainWindow()).copy(barArea), barBefore)
      << "the rest of the window is drawn as before the view arrived";
}

}  // namespace
}  // namespace tavelin::testing
