#include "PreviewPage.h"

#include <QDesktopServices>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "PageDialogBar.h"
#include "preview/PreviewSite.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

bool isOwnAddress(const QUrl& url) { return url.scheme() == QLatin1String(preview::kScheme); }

// Addresses the engine shows itself; the engine hands any other scheme to the desktop, which
// starts whatever program claims it.
bool isWebAddress(const QUrl& url) {
  static const QSet<QString> kShown = {u"http"_s, u"https"_s, u"file"_s,
                                       u"data"_s, u"blob"_s,  u"about"_s};
  return isOwnAddress(url) || kShown.contains(url.scheme());
}

// What needs nobody's leave: the program's own loads and the user's reload, back and forward;
// the page's own files; what a frame inside the page shows, and where a web page already shown
// redirects on the web. A preview page that redirects itself is leaving like any other.
bool staysInPreview(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame,
                    const QUrl& shown) {
  switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeReload:
    case QWebEnginePage::NavigationTypeBackForward:
      return true;
    default:
      break;
  }
  if (isOwnAddress(url)) return true;
  const bool webRedirect =
      type == QWebEnginePage::NavigationTypeRedirect && !shown.isEmpty() && !isOwnAddress(shown);
  return isWebAddress(url) && (!isMainFrame || webRedirect);
}

// A window or tab the page opens: the preview has none, so the first address it is given is
// taken as a link of the page that opened it, and the window goes.
class OpenedWindow : public QWebEnginePage {
 public:
  static constexpr int kWaitForAddressMs = 2000;
  explicit OpenedWindow(PreviewPage& opener)
      : QWebEnginePage(opener.profile(), &opener), opener_(opener) {
    // A window opened without an address is given none later in any way that matters here.
    QTimer::singleShot(kWaitForAddressMs, this, &QObject::deleteLater);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (isMainFrame && !followed_) {
      followed_ = true;
      // Asked once the engine has made the window: the question waits for an answer.
      QTimer::singleShot(0, &opener_,
                         [opener = &opener_, url] { opener->followOpenedWindow(url); });
      deleteLater();
    }
    return false;
  }

 private:
  PreviewPage& opener_;
  bool followed_ = false;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
// Before Qt 6.6 the engine refuses fetch() on any scheme of an application's own, while
// XMLHttpRequest on the same address works. Preview pages get a fetch() that takes their own
// addresses through XMLHttpRequest and leaves every other address to the engine.
// XMLHttpRequest holds the whole body in the page's process before it answers, where fetch()
// would hand it on as it arrives: a body larger than a page can hold is refused as a failed
// fetch() once its length is known, before it is read.
constexpr char kFetchOverXhr[] = R"JS(
(() => {
  if (location.protocol !== 'tavelin:' || !window.fetch) return;
  const engineFetch = window.fetch;
  const largest = 256 * 1024 * 1024;
  const tooLarge = (url) => new TypeError(
    `Failed to fetch: ${decodeURIComponent(url.pathname)} 大于 256 MB，预览中的 fetch() 不读取这么大的文件`);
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
      const refuseLarge = (length) => {
        if (length > largest) { xhr.abort(); reject(tooLarge(url)); }
      };
      xhr.onreadystatechange = () => {
        if (xhr.readyState === XMLHttpRequest.HEADERS_RECEIVED)
          refuseLarge(Number(xhr.getResponseHeader('Content-Length')));
      };
      xhr.onprogress = (e) => refuseLarge(Math.max(e.loaded, e.lengthComputable ? e.total : 0));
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
  connect(this, &QWebEnginePage::loadStarted, this, [this] {
    if (dialogs) dialogs->newPage();
  });
}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  return staysInPreview(url, type, isMainFrame, this->url()) || askToLeave(url);
}

QWebEnginePage* PreviewPage::createWindow(WebWindowType) {
  // One at a time: a page that opens windows in a loop must not fill the program with them.
  if (opened_) return nullptr;
  opened_ = new OpenedWindow(*this);
  return opened_;
}

void PreviewPage::replacedByTheProgram() { refused_.clear(); }

void PreviewPage::followOpenedWindow(const QUrl& address) {
  if (!isOwnAddress(address) && !askToLeave(address)) return;
  if (isWebAddress(address))
    load(address);
  else
    QDesktopServices::openUrl(address);
}

bool PreviewPage::askToLeave(const QUrl& address) {
  // One question at a time; an address refused is not asked about again, and after two
  // refusals the page is not asked about at all until it is shown anew: a page that tries in a
  // loop must not bury the editor under questions.
  constexpr qsizetype kRefusalsHeard = 2;
  if (asking_ || refused_.contains(address) || refused_.size() >= kRefusalsHeard || !mayLeave)
    return false;
  asking_ = true;
  const bool allowed = mayLeave(address);
  asking_ = false;
  if (allowed)
    refused_.clear();  // another page from now on
  else
    refused_.insert(address);
  return allowed;
}

void PreviewPage::javaScriptAlert(const QUrl&, const QString& msg) {
  if (dialogs) dialogs->ask(PageDialogBar::Alert, msg);
}

bool PreviewPage::javaScriptConfirm(const QUrl&, const QString& msg) {
  return dialogs && dialogs->ask(PageDialogBar::Confirm, msg).accepted;
}

bool PreviewPage::javaScriptPrompt(const QUrl&, const QString& msg, const QString& defaultValue,
                                   QString* result) {
  if (!dialogs) return false;
  const PageDialogBar::Reply reply = dialogs->ask(PageDialogBar::Prompt, msg, defaultValue);
  if (reply.accepted && result) *result = reply.text;
  return reply.accepted;
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int line,
                                           const QString& source) {
  if (consoleMessage) consoleMessage(level, message, line, source);
}

}  // namespace tavelin::platform
