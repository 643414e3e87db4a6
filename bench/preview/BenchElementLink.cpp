// The link between the panes and the preview, as the user feels it, on a 200 KB page:
// - caret move to outline painted (median and slowest), beside a plain Run of the same page;
// - an inspect click in the preview to the HTML pane's caret placed;
// - the page loaded in a view with the link against a bare view: load time, and their ratio;
// - the link's first question right after a load, and half a second after, as a reader's first
//   caret move would come, with the places learned as the page finished loading; beside it the
//   engine's own floor, the last item's box asked of the bare view right after its load.
// Prints one line per figure; run by hand: build/bench/preview/bench_element_link
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "CommonDialog.h"
#include "QtWindow.h"
#include "Services.h"
#include "frmM.h"
#include "layout/LayoutEngine.h"
#include "preview/ElementLink.h"
#include "preview/PreviewScheme.h"

namespace {

using namespace Qt::StringLiterals;
using namespace tavelin;

class NoDialogs : public platform::CommonDialog {
 public:
  bool ShowOpen() override { return false; }
  bool ShowSave() override { return false; }
  bool ShowFont() override { return false; }
  bool ShowColor() override { return false; }
  platform::PrinterDevice* ShowPrinter() override { return nullptr; }
};
class NoClipboard : public platform::Clipboard {
 public:
  QString text() const override { return {}; }
  void setText(const QString&) override {}
};
class NoMessages : public platform::MessageBox {
 public:
  Answer askYesNo(const QString&, const QString&) override { return Yes; }
  Answer askCaution(const QString&, const QString&) override { return No; }
  void reportFailure(const QString&, const QString&) override {}
  void inform(const QString&, const QString&) override {}
};
class NoPrograms : public platform::ProgramStarter {
 public:
  void shell(const QString&, std::function<void(const QString&)>) override {}
};
class SystemTime : public platform::Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// About `bytes` of an ordinary page: sections of headings, paragraphs, lists and tables.
QString makePage(qsizetype bytes) {
  QString page = u"<!DOCTYPE html>\n<html>\n<head>\n<title>页面</title>\n</head>\n<body>\n"_s;
  for (int section = 1; page.size() < bytes; ++section)
    page +=
        u"<h2>第%1节 Section %1</h2>\n<p class=\"note\">段落 text <b>bold</b> "
        "<a href=\"#s%1\">link</a>.</p>\n<ul>\n  <li>一 one</li>\n  <li>二 two</li>\n</ul>\n"
        "<table><tr><td>%1</td><td>单元格</td></tr></table>\n"_s.arg(section);
  return page + u"</body>\n</html>\n"_s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double slowest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

bool waitLoaded(QWebEngineView& view, const std::function<void()>& start) {
  QEventLoop loop;
  bool loaded = false;
  auto c = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
    loaded = ok;
    loop.quit();
  });
  start();
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(c);
  return loaded;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setApplicationName(u"tavelin-bench"_s);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  platform::registerPreviewScheme();
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

  NoDialogs dialog;
  NoClipboard clipboard;
  NoMessages messages;
  NoPrograms programs;
  SystemTime clock;
  layout::LayoutEngine engine;
  editor::frmM form(platform::Services{dialog, clipboard, messages, programs, clock}, engine);
  form.Show();
  QWidget& window = static_cast<platform::QtWindow&>(form.window()).mainWindow();
  (void)QTest::qWaitForWindowExposed(&window);
  const QString page = makePage(200 * 1024);
  form.window().pane("RichTextBox1").setText(page);
  auto* run = window.findChild<QPushButton*>(u"Command1"_s);
  const auto view = [&] { return window.findChild<QWebEngineView*>(u"WebBrowser1"_s); };

  // A plain Run of the page, warm.
  std::vector<double> runs;
  for (int i = 0; i <= rounds / 3; ++i) {
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    bool ok = false;
    QMetaObject::Connection c;
    if (view())
      c = QObject::connect(view(), &QWebEngineView::loadFinished, &loop, [&](bool r) {
        ok = r;
        loop.quit();
      });
    QTest::mouseClick(run, Qt::LeftButton);
    if (!c)
      c = QObject::connect(view(), &QWebEngineView::loadFinished, &loop, [&](bool r) {
        ok = r;
        loop.quit();
      });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    if (!ok) {
      std::fprintf(stderr, "the preview did not load\n");
      return 1;
    }
    if (i > 0) runs.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  auto* link = view()->findChild<platform::ElementLink*>();

  // Caret moves, each to another element, until its outline is painted.
  auto* pane = window.findChild<QTextEdit*>(u"RichTextBox1"_s);
  std::vector<double> outlines;
  qsizetype from = 0;
  for (int i = 0; i < rounds; ++i) {
    from = page.indexOf(u"<li>"_s, from + 1 + (page.size() / rounds) * (i % 2 ? 0 : 1) / 2);
    if (from < 0) from = page.indexOf(u"<li>"_s);
    QEventLoop loop;
    auto c = QObject::connect(link, &platform::ElementLink::outlined, &loop, [&] { loop.quit(); });
    QElapsedTimer t;
    t.start();
    QTextCursor caret = pane->textCursor();
    caret.setPosition(int(from + 5));
    pane->setTextCursor(caret);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    QApplication::processEvents();  // the overlay's paint
    outlines.push_back(double(t.nsecsElapsed()) / 1e6);
  }

  // Inspect clicks on an element in sight to the HTML pane's caret placed.
  window.findChild<QAction*>(u"mnuViewInspect"_s)->trigger();
  std::vector<double> clicks;
  QWidget* target = view()->focusProxy() ? view()->focusProxy() : view();
  for (int i = 0; i < rounds; ++i) {
    pane->moveCursor(QTextCursor::End);
    QEventLoop loop;
    auto c = QObject::connect(pane, &QTextEdit::cursorPositionChanged, &loop, [&] { loop.quit(); });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20 + (i % 5) * 30));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    clicks.push_back(double(t.nsecsElapsed()) / 1e6);
  }

  // The same page with the link (its script, its overlay, a positioned copy kept aside) and
  // without (a bare view); then the link's first question after a load, when it pairs the page's
  // elements with the copy.
  const preview::PaneTexts panes{page, {}, {}};
  const QString file =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/p.html"_s;
  auto linked = preview::assembleSite(panes, {}, file, u"linked"_s, true);
  auto plain = preview::assembleSite(panes, {}, file, u"plain"_s, false);
  QWebEngineView withLink, without;
  for (QWebEngineView* v : {&withLink, &without}) {
    v->resize(view()->size());
    v->show();
  }
  platform::PreviewSchemeHandler::of(*QWebEngineProfile::defaultProfile()).serve(linked);
  platform::PreviewSchemeHandler::of(*QWebEngineProfile::defaultProfile()).serve(plain);
  auto* ownLink = new platform::ElementLink(withLink);
  ownLink->setSite(linked);
  ownLink->setLearnAhead(true);
  const qsizetype lastItem = page.lastIndexOf(u"<li>"_s);
  std::vector<double> loadWith, loadWithout, firstQuestions, afterPause, bareQuestions;
  // The same element's box asked of the bare view by a plain script: what any question costs
  // while the engine still lays out and paints the page it has just loaded.
  const auto askBare = [&] {
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    without.page()->runJavaScript(
        u"(() => { const all = document.getElementsByTagName('li');"
        u" const r = all[all.length - 1].getBoundingClientRect();"
        u" return [r.left, r.top, r.width, r.height]; })()"_s,
        [&](const QVariant&) { loop.quit(); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return double(t.nsecsElapsed()) / 1e6;
  };
  const auto ask = [&](std::vector<double>& times, bool keep) {
    QEventLoop loop;
    bool found = false;
    auto c = QObject::connect(ownLink, &platform::ElementLink::outlined, &loop,
                              [&](const platform::OutlineResult& r) {
                                found = r.count == 1;
                                loop.quit();
                              });
    QElapsedTimer t;
    t.start();
    ownLink->outline({{lastItem}, {}});
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    if (keep) times.push_back(double(t.nsecsElapsed()) / 1e6);
    ownLink->outline({});
    return found;
  };
  for (int i = 0; i <= rounds; ++i) {
    // Which goes first alternates, so that neither always meets the other's leftover work.
    const std::tuple<QWebEngineView*, std::shared_ptr<const preview::PreviewSite>,
                     std::vector<double>*>
        both[] = {{&withLink, linked, &loadWith}, {&without, plain, &loadWithout}};
    for (int k = 0; k < 2; ++k) {
      auto [v, site, times] = both[(i + k) % 2];
      QElapsedTimer t;
      t.start();
      const bool ok = waitLoaded(*v, [v, site] {
        if (v->url() == site->pageUrl())
          v->page()->triggerAction(QWebEnginePage::Reload);
        else
          v->load(site->pageUrl());
      });
      if (ok && i > 0) times->push_back(double(t.nsecsElapsed()) / 1e6);
      if (ok && i > 0 && v == &without) bareQuestions.push_back(askBare());
    }
    if (!ask(firstQuestions, i > 0)) {
      std::fprintf(stderr, "the link did not find the page's last item\n");
      return 1;
    }
  }
  for (int i = 0; i <= rounds / 2; ++i) {
    if (!waitLoaded(withLink, [&] { withLink.page()->triggerAction(QWebEnginePage::Reload); }))
      return 1;
    QTest::qWait(500);
    if (!ask(afterPause, i > 0)) {
      std::fprintf(stderr, "the link did not find the page's last item\n");
      return 1;
    }
  }

  std::printf("page: %lld bytes of HTML, %d rounds\n", static_cast<long long>(page.toUtf8().size()),
              rounds);
  std::printf("plain Run to page loaded: median %.1f ms\n", median(runs));
  std::printf("caret move to outline painted: median %.1f ms, slowest %.1f ms\n", median(outlines),
              slowest(outlines));
  std::printf("inspect click to caret placed: median %.1f ms, slowest %.1f ms\n", median(clicks),
              slowest(clicks));
  std::printf("load with the link / without: %.1f ms / %.1f ms = %.3f\n", median(loadWith),
              median(loadWithout), median(loadWith) / median(loadWithout));
  std::printf("the link's first question right after a load: median %.1f ms, slowest %.1f ms\n",
              median(firstQuestions), slowest(firstQuestions));
  std::printf("the link's first question 500 ms after a load: median %.1f ms, slowest %.1f ms\n",
              median(afterPause), slowest(afterPause));
  std::printf(
      "the engine's floor, a bare question right after a load: median %.1f ms, "
      "slowest %.1f ms\n",
      median(bareQuestions), slowest(bareQuestions));
  return 0;
}
