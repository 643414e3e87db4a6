// Controls lie one in front of another in the order of the window's description, at every size:
// the toolbar in front of the labels, the Run button and the browser view in front of the toolbar.
// Read from the widgets' stacking order and from what the window draws.
#include <QImage>
#include <QMainWindow>
#include <QTest>

#include "EditorFixture.h"
#include "EventWait.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr QSize kDesignClient(1025, 673);  // pixels

class Stacking : public EditorFixture, public ::testing::WithParamInterface<int> {
 protected:
  void resizeClient(QSize size) {
    auto& window = static_cast<QMainWindow&>(mainWindow());
    QWidget* client = widget("clientArea");
    window.resize(size + (window.size() - client->size()));
    ASSERT_TRUE(waitUntil([&] { return client->size() == size; }))
        << "the client area did not take the size " << size.width() << " x " << size.height();
  }
  // The controls on the client area, front first, as the description lists them.
  std::vector<QWidget*> controls() {
    std::vector<QWidget*> found;
    for (const platform::ControlRow& row : qtWindow().description().controls) {
      auto* w = mainWindow().findChild<QWidget*>(QString::fromUtf8(row.name));
      if (w && w->parentWidget() == widget("clientArea")) found.push_back(w);
    }
    return found;
  }
};

TEST_P(Stacking, EveryControlLiesInFrontOfTheRowsAfterItAndIsDrawnSo) {
  const int percent = GetParam();
  ASSERT_NO_FATAL_FAILURE(resizeClient(kDesignClient * percent / 100));
  QWidget* client = widget("clientArea");
  const std::vector<QWidget*> rows = controls();
  ASSERT_EQ(rows.size(), 11u);

  // The client area keeps its children back to front.
  const QObjectList children = client->children();
  for (size_t front = 0; front < rows.size(); ++front)
    for (size_t back = front + 1; back < rows.size(); ++back)
      EXPECT_GT(children.indexOf(rows[front]), children.indexOf(rows[back]))
          << rows[front]->objectName().toStdString() << " must lie in front of "
          << rows[back]->objectName().toStdString();

  // Over the toolbar and label rows, each point shows the front-most control there as that
  // control draws itself. The panes below are left out: their caret blinks between two pictures.
  const QImage window = client->grab().toImage();
  std::map<QWidget*, QImage> own;
  int compared = 0, toolbarOverLabel = 0;
  const int band = widget("Label1")->geometry().bottom();
  for (int y = 0; y <= band; y += 2) {
    for (int x = 0; x < client->width(); x += 3) {
      const QPoint p(x, y);
      auto front = std::find_if(rows.begin(), rows.end(), [&](QWidget* w) {
        return w->isVisible() && w->geometry().contains(p);
      });
      if (front == rows.end() || qobject_cast<QTextEdit*>(*front)) continue;
      if (!own.count(*front)) own[*front] = (*front)->grab().toImage();
      ++compared;
      if ((*front)->objectName() == u"tbToolBar"_s &&
          widget("Label1")->geometry().united(widget("Label3")->geometry()).contains(p))
        ++toolbarOverLabel;
      if (window.pixel(p) != own[*front].pixel(p - (*front)->pos())) {
        ADD_FAILURE() << "at (" << x << ", " << y << ") the window does not show "
                      << (*front)->objectName().toStdString();
        return;
      }
    }
  }
  EXPECT_GT(compared, 1000);
  // At half size the label row lies under the toolbar, which is the one seen there.
  if (percent < 100) {
    EXPECT_GT(toolbarOverLabel, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Window, Stacking, ::testing::Values(50, 150),
                         [](const auto& info) { return std::to_string(info.param) + "_percent"; });

TEST_F(Stacking, OrderStaysThroughResizesAndTheToolbarHiddenAndShown) {
  for (const int percent : {50, 150, 100})
    ASSERT_NO_FATAL_FAILURE(resizeClient(kDesignClient * percent / 100));
  menuAction("mnuViewToolbar")->trigger();
  menuAction("mnuViewToolbar")->trigger();
  const std::vector<QWidget*> rows = controls();
  const QObjectList children = widget("clientArea")->children();
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_GT(children.indexOf(rows[i - 1]), children.indexOf(rows[i]))
        << rows[i - 1]->objectName().toStdString();
}

}  // namespace
}  // namespace tavelin::testing
