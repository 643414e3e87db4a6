#include "PreviewPage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "preview/PreviewSite.h"

namespace tavelin::platform {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
// Before Qt 6.6 the engine refuses fetch() on any scheme of an application's own, while
// XMLHttpRequest on the same address works. Preview pages get a fetch() that takes their own
// addresses through XMLHttpRequest and leaves every other address to the engine.
constexpr char kFetchOverXhr[] = R"JS(
(() => {
  if (location.protocol !== 'tavelin:' || !window.fetch) return;
  const engineFetch = window.fetch;
  const aborted = () => new DOMException('The user aborted a request.', 'AbortError');
  window.fetch = function (input, init) {
    let url, method, headers;
    try {
      const request = input instanceof Request ? input : null;
      url = new URL(request ? request.url : String(input), document.baseURI);
      method = String((init && init.method) || (request && request.method) || 'GET').toUpperCase();
      headers = new Headers((init && init.headers) || (request && request.headers) || undefined);
    } catch (e) {
      return engineFetch.apply(this, arguments);
    }
    if (url.protocol !== 'tavelin:') return engineFetch.apply(this, arguments);
    return new Promise((resolve, reject) => {
      const signal = init && init.signal;
      if (signal && signal.aborted) return reject(aborted());
      const xhr = new XMLHttpRequest();
      xhr.open(method, url.href);
      xhr.responseType = 'arraybuffer';
      headers.forEach((value, name) => xhr.setRequestHeader(name, value));
      if (signal) signal.addEventListener('abort', () => { xhr.abort(); reject(aborted()); });
      xhr.onload = () => {
        const received = new Headers();
        for (const line of xhr.getAllResponseHeaders().trim().split(/[\r\n]+/)) {
          const colon = line.indexOf(':');
          if (colon > 0) received.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
        }
        const status = xhr.status || 200;
        const body = method === 'HEAD' || status === 204 || status === 304 ? null : xhr.response;
        resolve(new Response(body, {status, statusText: xhr.statusText, headers: received}));
      };
      xhr.onerror = () => reject(new TypeError('Failed to fetch'));
      xhr.send(init && init.body !== undefined ? init.body : null);
    });
  };
})();
)JS";
#endif

}  // namespace

PreviewPage::PreviewPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
  QWebEngineScript fetch;
  fetch.setName(QStringLiteral("tavelin-fetch"));
  fetch.setSourceCode(QString::fromUtf8(kFetchOverXhr));
  fetch.setInjectionPoint(QWebEngineScript::DocumentCreation);
  fetch.setWorldId(QWebEngineScript::MainWorld);
  fetch.setRunsOnSubFrames(true);
  scripts().insert(fetch);
#endif
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int line,
                                           const QString& source) {
  if (consoleMessage) consoleMessage(level, message, line, source);
}

}  // namespace tavelin::platform
