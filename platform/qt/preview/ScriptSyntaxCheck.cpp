#include "ScriptSyntaxCheck.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <optional>
#include <vector>

#include "language/script/CompilableScript.h"
#include "platform/qt/StringView.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// Past this the pane's own checks say the text is too large to check.
constexpr qsizetype kLargestChecked = 4 * 1024 * 1024;
// The engine parses megabytes in well under a second; a page that says nothing for this long is
// broken and is made anew.
constexpr int kPatienceMs = 20000;

const QString kAnswerMark = u"tavelin-syntax "_s;

// The hidden page. Its policy lets only inline scripts run (ours, and the guarded text, which
// stops at its first line); it loads nothing, and every request it might make is blocked anyway.
// A check adds the text as a <script> to a frame of its own, whose global scope no earlier text
// has declared names in: the engine parses the text and reports a parse error through the error
// event, with the line and column, before anything runs; otherwise the guard line's throw (or,
// for a module, an import that cannot load) ends it. Each check answers once, on the console.
const QString kPageHtml =
    uR"(<!DOCTYPE html>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'unsafe-inline'">
<script>
window.tavelinCheck = (id, source, isModule) => {
  const frame = document.createElement("iframe");
  document.documentElement.appendChild(frame);
  const realm = frame.contentWindow;
  const script = realm.document.createElement("script");
  if (isModule) script.type = "module";
  let answered = false;
  const answer = (found) => {
    if (answered) return;
    answered = true;
    frame.remove();
    console.log("tavelin-syntax " + id + " " + JSON.stringify(found));
  };
  realm.addEventListener("error", (event) => {
    event.preventDefault();
    answer(event.error instanceof realm.SyntaxError
        ? {line: event.lineno, column: event.colno, message: event.error.message}
        : {});
  });
  script.onerror = () => answer({});
  script.text = source;
  realm.document.documentElement.appendChild(script);
};
</script>
)"_s;

// The text as a JavaScript string literal. Lone surrogates are escaped, not replaced, so the
// engine counts the same UTF-16 columns as the pane.
void appendLiteral(QString& out, QStringView text) {
  out += u'"';
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'"' || u == u'\\') {
      out += u'\\';
      out += c;
    } else if (u < 0x20 || u == 0x2028 || u == 0x2029 || c.isSurrogate()) {
      out += u"\\u"_s;
      out += QString::number(u, 16).rightJustified(4, u'0');
    } else {
      out += c;
    }
  }
  out += u'"';
}

// The call that checks one text, made off the UI thread: a text may be megabytes long.
QString checkCall(quint64 id, const QString& text) {
  const language::CompilableScript script = language::compilableScript(viewOf(text));
  const QStringView source(script.source.data(), qsizetype(script.source.size()));
  QString call;
  call.reserve(source.size() + source.size() / 8 + 64);
  call += u"tavelinCheck("_s + QString::number(id) + u", "_s;
  appendLiteral(call, source);
  call += script.module ? u", true)"_s : u", false)"_s;
  return call;
}

class RequestBlocker : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const bool ownPage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                         info.requestUrl().scheme() == u"data"_s;
    if (!ownPage) info.block(true);
  }
};

class CheckPage : public QWebEnginePage {
 public:
  CheckPage(QWebEngineProfile* profile, std::function<void(const QString&)> answer)
      : QWebEnginePage(profile), answer_(std::move(answer)) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
              setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
  }

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                const QString&) override {
    if (message.startsWith(kAnswerMark)) answer_(message.sliced(kAnswerMark.size()));
  }
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    return isMainFrame && url.scheme() == u"data"_s && !url.isEmpty();
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
    return false;
  }

 private:
  std::function<void(const QString&)> answer_;
};

}  // namespace

class ScriptSyntaxCheck::Engine : public QObject {
 public:
  Engine() : alive_(std::make_shared<Engine*>(this)) {
    patience_.setSingleShot(true);
    patience_.setInterval(kPatienceMs);
    connect(&patience_, &QTimer::timeout, this, [this] {
      // The page is in a state nobody knows: the next check gets a new one.
      dropPage();
      finish({});
    });
  }

  ~Engine() override {
    // The profile outlives its pages, and the interceptor the profile.
    delete page_;
    for (const QPointer<QWebEnginePage>& old : dropped_) delete old.data();
    delete profile_;
    delete blocker_;
  }

  void check(QString text, std::function<void(language::Problems)> done) {
    if (text.size() > kLargestChecked) {
      answer(std::move(done), {});
      return;
    }
    if (waiting_) answer(std::move(waiting_->done), {});
    waiting_ = Waiting{std::move(text), std::move(done)};
    startNext();
  }

 private:
  struct Waiting {
    QString text;
    std::function<void(language::Problems)> done;
  };
  struct Running {
    quint64 id = 0;
    std::function<void(language::Problems)> done;
    QString call;  // empty until made
  };

  void answer(std::function<void(language::Problems)> done, language::Problems problems) {
    QMetaObject::invokeMethod(
        this, [done = std::move(done), problems = std::move(problems)] { done(problems); },
        Qt::QueuedConnection);
  }

  void startNext() {
    if (running_ || !waiting_) return;
    running_ = Running{++lastId_, std::move(waiting_->done), {}};
    QString text = std::move(waiting_->text);
    waiting_.reset();
    const quint64 id = running_->id;
    std::weak_ptr<Engine*> alive = alive_;
    QThreadPool::globalInstance()->start([id, text = std::move(text), alive = std::move(alive)] {
      QString call = checkCall(id, text);
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [id, call = std::move(call), alive] {
            if (const std::shared_ptr<Engine*> engine = alive.lock()) (*engine)->made(id, call);
          },
          Qt::QueuedConnection);
    });
  }

  void made(quint64 id, const QString& call) {
    if (!running_ || running_->id != id) return;
    running_->call = call;
    patience_.start();
    if (!page_) makePage();
    if (loaded_) run();
  }

  void makePage() {
    if (!profile_) {
      // Off the record and apart from the preview's: nothing is kept, nothing is shared.
      profile_ = new QWebEngineProfile();
      blocker_ = new RequestBlocker();
      profile_->setUrlRequestInterceptor(blocker_);
      QWebEngineSettings* settings = profile_->settings();
      settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
      settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
      settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
      settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
      settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
      settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
      settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
      settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
      settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    }
    page_ = new CheckPage(profile_, [this](const QString& found) { heard(found); });
    loaded_ = false;
    // Only the page's own load counts: the frames each check makes load nothing.
    connect(page_, &QWebEnginePage::loadFinished, this, [this, page = page_](bool ok) {
      if (page != page_ || loaded_) return;
      if (!ok) {
        dropPage();
        finish({});
        return;
      }
      loaded_ = true;
      if (running_ && !running_->call.isEmpty()) run();
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this, page = page_] {
      if (page != page_) return;
      dropPage();
      finish({});
    });
    page_->setHtml(kPageHtml);
  }

  void dropPage() {
    if (!page_) return;
    page_->disconnect(this);
    std::erase_if(dropped_, [](const QPointer<QWebEnginePage>& old) { return old.isNull(); });
    dropped_.push_back(page_);
    page_->deleteLater();
    page_ = nullptr;
    loaded_ = false;
  }

  void run() {
    page_->runJavaScript(running_->call);
    running_->call.clear();
    running_->call.squeeze();
  }

  // An answer from the page: "<id> {json}".
  void heard(const QString& found) {
    const qsizetype space = found.indexOf(u' ');
    if (space < 0 || !running_ || found.first(space).toULongLong() != running_->id) return;
    const QJsonObject where = QJsonDocument::fromJson(found.sliced(space + 1).toUtf8()).object();
    language::Problems problems;
    if (where.contains(u"line"_s)) {
      const QString message = where.value(u"message"_s).toString();
      problems.push_back(language::syntaxProblem(
          where.value(u"line"_s).toInt(), where.value(u"column"_s).toInt(), viewOf(message)));
    }
    finish(std::move(problems));
  }

  void finish(language::Problems problems) {
    if (!running_) return;
    patience_.stop();
    answer(std::move(running_->done), std::move(problems));
    running_.reset();
    startNext();
  }

  std::shared_ptr<Engine*> alive_;  // the made calls come back only while this lives
  QWebEngineProfile* profile_ = nullptr;
  RequestBlocker* blocker_ = nullptr;
  CheckPage* page_ = nullptr;
  bool loaded_ = false;
  std::vector<QPointer<QWebEnginePage>> dropped_;
  QTimer patience_;
  quint64 lastId_ = 0;
  std::optional<Running> running_;
  std::optional<Waiting> waiting_;
};

ScriptSyntaxCheck::ScriptSyntaxCheck() : engine_(std::make_unique<Engine>()) {}
ScriptSyntaxCheck::~ScriptSyntaxCheck() = default;

void ScriptSyntaxCheck::check(QString text, std::function<void(language::Problems)> done) {
  engine_->check(std::move(text), std::move(done));
}

}  // namespace tavelin::platform
