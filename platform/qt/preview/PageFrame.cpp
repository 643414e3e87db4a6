/*
 * Centres the engine view in the frame at a chosen CSS width and zoom, and captions the resulting
 * width and scale above it. place() recomputes the view's geometry and zoom factor from pageWidth_
 * and zoom_ after every width or zoom change, every resize, and the start and end of each load.
 */
#include "PageFrame.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// The engine's own bounds for a page's zoom.
constexpr double kSmallestScale = 0.25;
constexpr double kLargestScale = 5.0;

}  // namespace

PageFrame::PageFrame(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)) {
  setAutoFillBackground(true);
  QPalette around = palette();
  around.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd8));
  setPalette(around);
  caption_->setObjectName(parent->objectName() + u"PageWidth"_s);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->hide();
}

void PageFrame::setView(QWebEngineView* view) {
  view_ = view;
  view->setParent(this);
  view->show();
  // The engine may take a new page's zoom from its own defaults.
  connect(view, &QWebEngineView::loadStarted, this, &PageFrame::place);
  connect(view, &QWebEngineView::loadFinished, this, &PageFrame::place);
  place();
}

void PageFrame::setPageWidth(int cssPixels, double zoom) {
  pageWidth_ = std::max(0, cssPixels);
  zoom_ = zoom;
  place();
}

void PageFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void PageFrame::place() {
  // The caption shows whenever a width is set or the zoom is not 1.
  const bool told = pageWidth_ > 0 || zoom_ != 1;
  caption_->setVisible(told);
  const int top = told ? caption_->sizeHint().height() : 0;
  caption_->setGeometry(0, 0, width(), top);
  // At least 1, so the clamp below never gets an upper bound under its lower one when the frame
  // has no width yet.
  const int room = std::max(1, width());
  int viewWidth = room;
  double scale = zoom_;
  if (pageWidth_ > 0) {
    // For example, width 1200, zoom 1 and an 800-pixel frame give viewWidth 800 and scale 0.667,
    // so the caption reads 1200 and 67%.
    viewWidth = std::clamp(int(std::lround(pageWidth_ * zoom_)), 1, room);
    scale = double(viewWidth) / pageWidth_;
  }
  scale = std::clamp(scale, kSmallestScale, kLargestScale);
  // With no set width, the laid-out width follows from the view: a 1000-pixel frame at zoom 2
  // reads 500.
  const int laidOut = pageWidth_ > 0 ? pageWidth_ : int(std::lround(viewWidth / scale));
  caption_->setText(u"页面宽度 %1 像素，缩放 %2%"_s.arg(laidOut).arg(std::lround(scale * 100)));
  if (!view_) return;
  view_->setGeometry((room - viewWidth) / 2, top, viewWidth, std::max(0, height() - top));
  if (view_->zoomFactor() != scale) view_->setZoomFactor(scale);
}

}  // namespace tavelin::platform
