// Run as the user feels it: from the click on the Run button until the browser view has loaded the
// page, with the engine already warm from an earlier Run; beside it the engine's own floor, a bare
// QWebEngineView loading the same joined page from a file, so the figure is a ratio. And typing in
// a large pane with live preview on and off.
//
// Each size runs 7 repetitions of 5 loads; the report gives the median (and mean, spread and
// minimum) of the repetitions' averages, then the ratio of the Run to the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "CommonDialog.h"
#include "PanesPreview.h"
#include "QtWindow.h"
#include "Services.h"
#include "frmM.h"
#include "layout/LayoutEngine.h"
#include "preview/PreviewScheme.h"

namespace {

using namespace Qt::StringLiterals;
using namespace tavelin;

// Run opens no dialog; a failure must not stop the benchmark on a modal box nobody can close.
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
class RecordedFailures : public platform::MessageBox {
 public:
  Answer askYesNo(const QString&, const QString&) override { return Yes; }
  Answer askCaution(const QString&, const QString&) override { return No; }
  void reportFailure(const QString& text, const QString&) override { last = text; }
  void inform(const QString&, const QString&) override {}
  QString last;
};
class NoPrograms : public platform::ProgramStarter {
 public:
  void shell(const QString&, std::function<void(const QString&)>) override {}
};
class SystemTime : public platform::Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A page of about `bytes` UTF-8 bytes as people write one: a head with style, then sections of
// headings, paragraphs with Chinese and English text, lists and a table.
QString makePage(qsizetype bytes) {
  QString page =
      u"<!DOCTYPE html>\n<html>\n<head>\n<title>预览页面</title>\n"
      u"<style>body{font-family:sans-serif} .note{color:#336}</style>\n</head>\n<body>\n"_s;
  const QString tail = u"</body>\n</html>\n"_s;
  for (int section = 1; page.toUtf8().size() + tail.toUtf8().size() < bytes; ++section) {
    QString block = u"<h2>第%1节 Section %1</h2>\n"_s.arg(section);
    block +=
        u"<p class=\"note\">这是一个用来预览的段落，含有中文和 English words, "
        u"<b>bold</b> and <a href=\"#s%1\">a link</a>.</p>\n"_s.arg(section);
    block += u"<ul>\n  <li>第一项 item one</li>\n  <li>第二项 item two</li>\n</ul>\n"_s;
    block += u"<table><tr><td>%1</td><td>单元格 cell</td></tr></table>\n"_s.arg(section);
    page += block;
  }
  return page + tail;
}

// A stylesheet and a script of about `bytes` each, as the CSS and JS panes of such a page hold.
QString makeCss(qsizetype bytes) {
  QString css;
  for (int rule = 1; css.size() < bytes; ++rule)
    css +=
        u".note%1 { color: #336; margin: %1px 0; }\nh2:nth-of-type(%1) { font-size: 1.%1em; }\n"_s
            .arg(rule);
  return css;
}
QString makeJs(qsizetype bytes) {
  QString js = u"const items = document.querySelectorAll('li');\nlet count = 0;\n"_s;
  for (int step = 1; js.size() < bytes; ++step)
    js += u"for (const item of items) { if (item.textContent.length > %1) count += 1; }\n"_s.arg(
        step);
  return js + u"document.title = '共 ' + count;\n"_s;
}

struct Editor {
  NoDialogs dialog;
  NoClipboard clipboard;
  RecordedFailures messageBox;
  NoPrograms programStarter;
  SystemTime clock;
  layout::LayoutEngine layoutEngine;
  std::unique_ptr<editor::frmM> form;
  QPushButton* run = nullptr;

  Editor() {
    form = std::make_unique<editor::frmM>(
        platform::Services{dialog, clipboard, messageBox, programStarter, clock}, layoutEngine);
    form->Show();
    QWidget& window = static_cast<platform::QtWindow&>(form->window()).mainWindow();
    (void)QTest::qWaitForWindowExposed(&window);
    run = window.findChild<QPushButton*>(u"Command1"_s);
  }
  QWebEngineView* browser() {
    QWidget& window = static_cast<platform::QtWindow&>(form->window()).mainWindow();
    return window.findChild<QWebEngineView*>(u"WebBrowser1"_s);
  }
  // Clicks Run and waits for the page; false when it did not load within the time allowed.
  bool runAndWait() {
    QEventLoop loop;
    bool loaded = false;
    QMetaObject::Connection finished;
    const auto listen = [&] {
      if (QWebEngineView* view = browser(); view && !finished)
        finished = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
          loaded = ok;
          loop.quit();
        });
    };
    listen();  // the view may exist from an earlier Run
    QTest::mouseClick(run, Qt::LeftButton);
    listen();  // or be made by this one; its page cannot finish before the loop runs
    if (!finished) return false;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(finished);
    return loaded;
  }
};

// Made in main once the application exists, and gone before it.
Editor* theEditor = nullptr;
// Mean seconds per load, over every repetition, for the closing ratio: [page bytes][run or bare].
std::map<qsizetype, std::map<bool, std::vector<double>>> loadSeconds;

void givePanes(Editor& editor, qsizetype bytes) {
  editor.form->window().pane("RichTextBox1").setText(makePage(bytes));
  editor.form->window().pane("RichTextBox2").setText(makeCss(2 * 1024));
  editor.form->window().pane("RichTextBox3").setText(makeJs(2 * 1024));
}

void BM_RunToLoadFinished(benchmark::State& state) {
  Editor& editor = *theEditor;
  givePanes(editor, state.range(0));
  if (!editor.run || !editor.runAndWait()) {  // warm: the engine and this page once
    state.SkipWithError("the preview did not load");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const bool loaded = editor.runAndWait();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    total += seconds;
    if (!loaded) {
      state.SkipWithError(editor.messageBox.last.isEmpty() ? "the preview did not load"
                                                           : qPrintable(editor.messageBox.last));
      return;
    }
  }
  loadSeconds[state.range(0)][true].push_back(total / double(state.iterations()));
  state.counters["html_bytes"] = double(makePage(state.range(0)).toUtf8().size());
}

// The engine's floor: a bare view, the size of the preview, loading from a file the very page the
// preview serves (the panes joined), warm in the same way.
void BM_BareViewLoadsTheJoinedPage(benchmark::State& state) {
  Editor& editor = *theEditor;
  givePanes(editor, state.range(0));
  auto& window = static_cast<platform::QtWindow&>(editor.form->window());
  const auto site =
      editor::previewOfPanes({window.pane("RichTextBox1"), window.pane("RichTextBox2"),
                              window.pane("RichTextBox3"), QString(), QString(), QString()});
  QTemporaryDir dir;
  const QString file = dir.filePath(u"joined.html"_s);
  {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the joined page");
      return;
    }
    out.write(site->resolve(site->pageUrl()).document->bytes);
  }
  QWebEngineView view;
  view.resize(editor.browser() ? editor.browser()->size() : QSize(545, 625));
  view.show();
  (void)QTest::qWaitForWindowExposed(&view);
  const auto load = [&] {
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
      loaded = ok;
      loop.quit();
    });
    view.load(QUrl::fromLocalFile(file));
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded;
  };
  if (!load()) {
    state.SkipWithError("the bare view did not load");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const bool loaded = load();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    total += seconds;
    if (!loaded) {
      state.SkipWithError("the bare view did not load");
      return;
    }
  }
  loadSeconds[state.range(0)][false].push_back(total / double(state.iterations()));
}

void loads(benchmark::internal::Benchmark* b) {
  b->Arg(10 * 1024)
      ->Arg(1024 * 1024)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->Repetitions(7)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}
BENCHMARK(BM_RunToLoadFinished)->Apply(loads);
BENCHMARK(BM_BareViewLoadsTheJoinedPage)->Apply(loads);

// One keystroke at the end of a 1 MB HTML pane: the key event, the change handling and a paint of
// the pane, as bench/pane measures it. The user types a burst, pauses long enough for live preview
// to refresh (the 1 MB page then loads while the next burst is typed), and types on.
void BM_TypingLatency(benchmark::State& state) {
  Editor& editor = *theEditor;
  auto& window = static_cast<platform::QtWindow&>(editor.form->window());
  QAction* live = window.mainWindow().findChild<QAction*>(u"mnuViewLive"_s);
  if (live->isChecked() != (state.range(0) != 0)) live->trigger();
  editor.form->window().pane("RichTextBox1").setText(makePage(1024 * 1024));
  editor.form->window().pane("RichTextBox2").setText(QString());
  editor.form->window().pane("RichTextBox3").setText(QString());
  auto* pane = window.mainWindow().findChild<QTextEdit*>(u"RichTextBox1"_s);
  pane->moveCursor(QTextCursor::End);
  pane->setFocus();
  QTest::qWait(500);
  int keys = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(pane, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(pane, &release);
    QApplication::processEvents();
    pane->viewport()->repaint();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    // 40 ms between keys; every tenth key a pause past the live preview's 300 ms.
    QTest::qWait(++keys % 10 == 0 ? 450 : 40);
  }
  if (live->isChecked()) live->trigger();
  state.counters["live_preview"] = double(state.range(0));
}
BENCHMARK(BM_TypingLatency)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(3)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
      return *std::max_element(v.begin(), v.end());
    });

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // A cache folder of its own: the preview file never lands in the user's.
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setApplicationName(u"tavelin-bench"_s);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  tavelin::platform::registerPreviewScheme();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Editor editor;
    theEditor = &editor;
    benchmark::RunSpecifiedBenchmarks();
    theEditor = nullptr;
  }
  for (const auto& [bytes, runs] : loadSeconds) {
    if (!runs.count(true) || !runs.count(false)) continue;
    const double run = median(runs.at(true)), bare = median(runs.at(false));
    std::printf(
        "Run / bare view, %lld-byte HTML pane with CSS and JS panes: %.1f ms / %.1f ms = %.2fx\n",
        static_cast<long long>(bytes), run * 1e3, bare * 1e3, run / bare);
  }
  benchmark::Shutdown();
  return 0;
}
