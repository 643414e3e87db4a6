#include "DeveloperTools.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tavelin::platform {
namespace {

// The inspector carries Chinese, but its own language setting starts at English and it follows
// the browser's language only once someone has chosen that. It reads its settings through its
// host when it starts: a host that is given no language yet answers "the browser's", and a
// language picked in the inspector's settings is kept as it is.
constexpr char kFollowTheBrowsersLanguage[] = R"JS(
(() => {
  const answerTheBrowsersLanguage = (host) => {
    const read = host && host.getPreferences;
    if (typeof read !== 'function') return host;
    host.getPreferences = function (callback) {
      return read.call(this, (preferences) => {
        if (preferences && !('language' in preferences)) preferences.language = '"browserLanguage"';
        callback(preferences);
      });
    };
    return host;
  };
  // The host may be in place already or arrive later, depending on the engine.
  let host = answerTheBrowsersLanguage(window.InspectorFrontendHost);
  Object.defineProperty(window, 'InspectorFrontendHost', {
    configurable: true,
    enumerable: true,
    get() { return host; },
    set(value) { host = answerTheBrowsersLanguage(value); },
  });
})();
)JS";

}  // namespace

DeveloperTools::DeveloperTools(QWidget* owner, const QString& name)
    : QWidget(owner, Qt::Window), view_(new QWebEngineView(this)) {
  setObjectName(name + QStringLiteral("Window"));
  setWindowTitle(QStringLiteral("开发者工具 - Tavelin"));
  resize(960, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setObjectName(name);
  // The browser's language is the profile's, which the preview has made Chinese.
  view_->setPage(new QWebEnginePage(QWebEngineProfile::defaultProfile(), view_));
  QWebEngineScript language;
  language.setName(QStringLiteral("tavelin-inspector-language"));
  language.setSourceCode(QString::fromUtf8(kFollowTheBrowsersLanguage));
  language.setInjectionPoint(QWebEngineScript::DocumentCreation);
  language.setWorldId(QWebEngineScript::MainWorld);
  view_->page()->scripts().insert(language);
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
