#pragma once

#include <QLabel>
#include <QPointer>
#include <QWebEngineView>
#include <QWidget>

namespace tavelin::platform {

// Holds the engine's view and lays the page out at a width and zoom. At the page's own width the
// view fills the frame and the zoom enlarges the page in it; at a device's width the view is
// centred and the page laid out that many CSS pixels wide, scaled down to fit when wider. Unless
// it is the view's own at 100%, the width and scale are written above the page.
class PageFrame : public QWidget {
  Q_OBJECT
 public:
  explicit PageFrame(QWidget* parent);
  void setView(QWebEngineView* view);
  // 0: the view's own width.
  void setPageWidth(int cssPixels, double zoom);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QPointer<QWebEngineView> view_;
  QLabel* caption_;
  int pageWidth_ = 0;
  double zoom_ = 1;
};

}  // namespace tavelin::platform
