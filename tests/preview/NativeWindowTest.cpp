// The main window's native window is made once: the browser view's engine, made at the first
// Run, must not make the toolkit destroy it and make it anew (on a desktop the window would
// blink and could lose its place, size and focus). Only a real display server shows this, so the
// test runs under Xvfb.
#include <QGuiApplication>
#include <QWindow>

#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using NativeWindow = Preview;

TEST_F(NativeWindow, StaysTheSameThroughTheFirstRun) {
  if (QGuiApplication::platformName() != u"xcb"_s)
    GTEST_SKIP() << "needs an X server; ctest runs this under Xvfb";
  const WId before = mainWindow().winId();
  ASSERT_EQ(browser(), nullptr) << "the engine starts with the first page, not before";
  putHtml(u"<p>第一页</p>"_s);

  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_EQ(pageText(), u"第一页"_s);

  EXPECT_EQ(mainWindow().winId(), before);
  EXPECT_TRUE(mainWindow().isVisible());
}

}  // namespace
}  // namespace tavelin::testing
