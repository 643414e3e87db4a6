// Time from process start to the main window shown, and the main process's resident memory once
// idle. Run it several times (scripts/bench-startup.sh does) and read the medians; on the
// offscreen platform or, for a real display server, under Xvfb. "--first-run" goes on with the
// first Run of a small page: the click to the page loaded, which starts the engine (and, on a
// display server, the window's OpenGL composition), and the resident memory once idle again.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

#include "ProcessFigures.h"
#include "QtServices.h"
#include "QtTranslations.h"
#include "QtWindow.h"
#include "frmM.h"
#include "preview/PreviewScheme.h"

using tavelin::bench::reportFirstLoadAndIdle;
using tavelin::bench::reportShownAndIdle;

int main(int argc, char* argv[]) {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Without the program's name, Run writes its preview file in the benchmark's own cache folder.
  bool firstRun = false;
  for (int i = 1; i < argc; ++i) firstRun = firstRun || qstrcmp(argv[i], "--first-run") == 0;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  tavelin::platform::registerPreviewScheme();
  QApplication app(argc, argv);
  // As the program starts; "--without-translations" shows what loading them costs.
  if (!app.arguments().contains(QStringLiteral("--without-translations")))
    tavelin::platform::installQtTranslations(app);
  tavelin::platform::QtServices services;
  tavelin::editor::frmM form(services.services());
  form.Show();
  auto& window = static_cast<tavelin::platform::QtWindow&>(form.window()).mainWindow();
  if (!reportShownAndIdle(window)) return 1;
  if (!firstRun) return 0;

  auto& qtWindow = static_cast<tavelin::platform::QtWindow&>(form.window());
  qtWindow.pane("RichTextBox1").setText(QStringLiteral("<h1>第一页</h1><p>First page.</p>"));
  auto* run = window.findChild<QPushButton*>(QStringLiteral("Command1"));
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(run, Qt::LeftButton);
  auto* view = window.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
  if (!view) {
    std::fprintf(stderr, "Run made no view\n");
    return 1;
  }
  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  return reportFirstLoadAndIdle(loaded, clock) ? 0 : 1;
}
