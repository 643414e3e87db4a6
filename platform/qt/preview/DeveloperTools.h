#pragma once

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

namespace tavelin::platform {

// The engine's own inspector in a window of its own. It inspects the page it was given last and
// lets go of it when closed, so a closed inspector costs the page nothing.
class DeveloperTools : public QWidget {
  Q_OBJECT
 public:
  // The window belongs to `owner`'s window and goes with it; its view is named `name`.
  DeveloperTools(QWidget* owner, const QString& name);
  // Shows the window, inspecting `page`.
  void inspect(QWebEnginePage* page);
  // Inspects `page` from now on if the window is open; nothing otherwise.
  void follow(QWebEnginePage* page);
  QWebEngineView& view() { return *view_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void attach(QWebEnginePage* page);

  QWebEngineView* view_;
  QPointer<QWebEnginePage> inspected_;
};

}  // namespace tavelin::platform
