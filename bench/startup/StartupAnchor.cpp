// The anchor of the start-up benchmark: the least a Qt program with a web preview does, started,
// shown and measured the same way as the editor (bench_startup). A bare QMainWindow of the
// editor's window size, whose QWebEngineView is made only when a page is first shown, as the
// editor makes its own. It links Qt alone, installs no translations and has no panes, menus or
// toolbar: what the editor costs beyond it is the editor's own. "--first-run" goes on as
// bench_startup does: a small page shown, from the request to the page loaded, and the resident
// memory once idle again.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <cstdio>

#include "ProcessFigures.h"

using tavelin::bench::reportFirstLoadAndIdle;
using tavelin::bench::reportShownAndIdle;

namespace {

// The editor's client area in pixels (its window description's size at 15 twips a pixel).
constexpr int kWidth = 1025;
constexpr int kHeight = 673;

class PreviewArea : public QWidget {
 public:
  PreviewArea() { new QVBoxLayout(this); }

  QWebEngineView& view() {
    if (!view_) {
      view_ = new QWebEngineView(this);
      layout()->addWidget(view_);
    }
    return *view_;
  }

 private:
  QWebEngineView* view_ = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  bool firstRun = false;
  for (int i = 1; i < argc; ++i) firstRun = firstRun || qstrcmp(argv[i], "--first-run") == 0;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QMainWindow window;
  auto* preview = new PreviewArea;
  window.setCentralWidget(preview);
  window.resize(kWidth, kHeight);
  window.show();
  if (!reportShownAndIdle(window)) return 1;
  if (!firstRun) return 0;

  QElapsedTimer clock;
  clock.start();
  QWebEngineView& view = preview->view();
  QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
  view.setHtml(QStringLiteral("<h1>第一页</h1><p>First page.</p>"));
  return reportFirstLoadAndIdle(loaded, clock) ? 0 : 1;
}
