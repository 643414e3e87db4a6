#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

#include "preview/PreviewSite.h"

class QWebEngineView;
class QWidget;

namespace tavelin::platform {

class OutlineOverlay;

// What an outline found in the page: how many elements, their boxes in the page's own pixels
// (viewport coordinates), and, when it found none, why.
struct OutlineResult {
  int count = 0;
  QList<QRectF> boxes;
  QString note;
};

// The link between the page the preview shows and the panes' text. The page is served as written;
// a script of our own, in a world of its own that the page's scripts cannot reach, learns where
// its elements came from by pairing them with a copy of the page whose start tags carry their
// place in the HTML pane, parsed aside: as soon as the page has loaded when questions are
// expected, otherwise when first asked. Nothing of it runs while the page loads. The outline is a
// widget over the view: nothing of it is in the page, whose layout, styles and DOM stay as its own
// scripts left them.
class ElementLink : public QObject {
  Q_OBJECT
 public:
  explicit ElementLink(QWebEngineView& view);
  ~ElementLink() override;

  void setSite(std::shared_ptr<const preview::PreviewSite> site) { site_ = std::move(site); }
  // The caret's elements will be asked about: each page of the site learns its elements' places
  // as soon as it has loaded, so that the first question does not wait for them.
  void setLearnAhead(bool on);
  // Outlines what the request names; an empty request takes the outline away. A request made
  // while the page loads is answered once it is loaded; only the newest waits.
  void outline(const preview::OutlineRequest& request);

  // In inspect mode a click picks the element under the mouse instead of reaching the page, and
  // hovering outlines it; Ctrl+click picks at any time.
  void setInspecting(bool on);
  bool inspecting() const { return inspecting_; }
  // No outline is asked for or waiting for the page.
  bool idle() const { return !busy_ && !waiting_ && !loading_; }
  // Picks the element at a point of the view, as a click there would.
  void pickAt(QPoint at);

  // The rules of a picked element, one a line, as the tooltip shows them.
  static QString describe(const preview::PickedElement& element);

  std::function<void(const preview::PickedElement&)> picked;

 Q_SIGNALS:
  // The outline of the last request is on screen.
  void outlined(const tavelin::platform::OutlineResult& result);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Calls the link's script in the page; a call that needs the elements' places first has the
  // page's script pair them with the positioned copy.
  void run(const QString& call, std::function<void(const QVariant&)> done);
  void learn();
  bool showsSitePage() const;
  void runOnce(const QString& call, std::function<void(const QVariant&)> done);
  void send(const preview::OutlineRequest& request);
  void showResult(const QVariant& answer);
  void hoverAt(QPoint at);
  void watch(QWidget* widget);
  QPointF pagePoint(QPoint at) const;

  QWebEngineView& view_;
  OutlineOverlay* overlay_;
  std::shared_ptr<const preview::PreviewSite> site_;
  preview::OutlineRequest shown_;
  std::optional<preview::OutlineRequest> waiting_;
  bool busy_ = false, loading_ = false, inspecting_ = false, hoverBusy_ = false;
  std::optional<QPoint> hoverWaiting_;
  bool pressTaken_ = false;
  bool learnAhead_ = false, learned_ = false;
};

}  // namespace tavelin::platform
