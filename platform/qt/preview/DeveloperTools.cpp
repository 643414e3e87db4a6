#include "DeveloperTools.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWebEngineProfile>

namespace tavelin::platform {

DeveloperTools::DeveloperTools(QWidget* owner, const QString& name)
    : QWidget(owner, Qt::Window), view_(new QWebEngineView(this)) {
  setObjectName(name + QStringLiteral("Window"));
  setWindowTitle(QStringLiteral("开发者工具 - Tavelin"));
  resize(960, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setObjectName(name);
  // The inspector takes its language from the profile's, which the preview has made Chinese.
  view_->setPage(new QWebEnginePage(QWebEngineProfile::defaultProfile(), view_));
}

void DeveloperTools::inspect(QWebEnginePage* page) {
  attach(page);
  show();
  raise();
  activateWindow();
}

void DeveloperTools::follow(QWebEnginePage* page) {
  if (isVisible()) attach(page);
}

void DeveloperTools::attach(QWebEnginePage* page) {
  if (inspected_ == page) return;
  if (inspected_) inspected_->setDevToolsPage(nullptr);
  inspected_ = page;
  if (page) page->setDevToolsPage(view_->page());
}

void DeveloperTools::closeEvent(QCloseEvent* event) {
  attach(nullptr);
  QWidget::closeEvent(event);
}

}  // namespace tavelin::platform
