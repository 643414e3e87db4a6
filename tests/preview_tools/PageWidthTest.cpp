// The page at the widths it is designed for, scaled down to fit the preview when wider, and the
// preview's zoom keys, which count only while the preview has the focus.
#include <QApplication>
#include <QLabel>
#include <cmath>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class PageWidth : public Preview {
 protected:
  // The room the preview gives the page.
  int room() { return browser()->parentWidget()->width(); }
  // window.innerWidth once it reads `expected` give or take the engine's rounding of the scale.
  int innerWidthNear(int expected) {
    int last = -1;
    (void)waitUntil(
        [&] {
          last = evaluate(u"window.innerWidth"_s).toInt();
          return std::abs(last - expected) <= 1;
        },
        kLoadTimeoutMs);
    return last;
  }
  QString caption() { return widget<QLabel>("WebBrowser1PageWidth")->text(); }
  bool captionShown() { return widget<QLabel>("WebBrowser1PageWidth")->isVisible(); }
};

TEST_F(PageWidth, EachWidthIsLaidOutAtItsWidthScaledToFitTheRoom) {
  putHtml(u"<p>页面</p>"_s);
  // Chosen before the preview's first page, a width holds for it.
  menuAction("mnuViewWidthTablet")->trigger();
  ASSERT_TRUE(runAndWaitForPage());
  ASSERT_LT(room(), 768) << "the preview is meant to be narrower than a tablet here";

  struct Case {
    const char* item;
    int width;  // 0: the preview's own
  };
  const Case cases[] = {
      {"mnuViewWidthTablet", 768},
      {"mnuViewWidthPhone", 375},
      {"mnuViewWidthLaptop", 1280},
      {"mnuViewWidthOwn", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    menuAction(c.item)->trigger();
    const int laidOut = c.width ? c.width : room();
    const double scale = std::min(1.0, double(room()) / laidOut);
    EXPECT_NEAR(innerWidthNear(laidOut), laidOut, 1);
    EXPECT_NEAR(browser()->zoomFactor(), scale, 0.005);
    EXPECT_EQ(browser()->width(), std::min(room(), laidOut));
    EXPECT_EQ(form->previewWidth(), c.width);
    for (const Case& other : cases)
      EXPECT_EQ(form->window().menuItem(other.item).checked(), &other == &c) << other.item;
    EXPECT_EQ(captionShown(), c.width != 0);
    if (c.width) {
      EXPECT_EQ(caption(),
                u"页面宽度 %1 像素，缩放 %2%"_s.arg(c.width).arg(std::lround(scale * 100)));
    }
  }
  // A Run keeps the width chosen.
  menuAction("mnuViewWidthPhone")->trigger();
  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_NEAR(innerWidthNear(375), 375, 1);
}

TEST_F(PageWidth, ZoomKeysZoomThePreviewOnlyWhileItHasTheFocus) {
  putHtml(u"<p>页面</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  QApplication::setActiveWindow(&mainWindow());
  QWidget* page = browser()->focusProxy();
  ASSERT_NE(page, nullptr);
  page->setFocus();
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == page; }));

  struct Key {
    Qt::Key key;
    double zoom;
  };
  const Key keys[] = {{Qt::Key_Equal, 1.1},
                      {Qt::Key_Equal, 1.25},
                      {Qt::Key_Minus, 1.1},
                      {Qt::Key_0, 1.0},
                      {Qt::Key_Minus, 0.9}};
  for (const Key& key : keys) {
    QTest::keyClick(page, key.key, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->previewZoom(), key.zoom);
    EXPECT_NEAR(browser()->zoomFactor(), key.zoom, 0.001);
    EXPECT_NEAR(innerWidthNear(int(std::lround(room() / key.zoom))), room() / key.zoom, 1);
  }
  EXPECT_TRUE(captionShown());

  // In a pane the same keys are not the preview's.
  QWidget* pane = widget("RichTextBox1");
  pane->setFocus();
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == pane; }));
  QTest::keyClick(pane, Qt::Key_0, Qt::ControlModifier);
  QTest::keyClick(pane, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(form->previewZoom(), 0.9);
}

}  // namespace
}  // namespace tavelin::testing
