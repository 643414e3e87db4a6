// A key in a large HTML page where completion offers names (an attribute's first letter inside a
// tag at the page's end), measured from the key event through the change handling, the list
// shown and a paint of the viewport. Keys with completion on and off alternate in one run on the
// same pane, so both see the same page, caches and machine load. Prints the median and slowest
// of each, by the clock and by this thread's processor time (the slowest of hundreds of keys by the
// clock is mostly whatever else the machine did then), and whether the list showed after every
// key with completion on.
//
// Usage: bench_completion [keys per side, default 200]
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "PaneBenchSupport.h"
#include "PaneCompletion.h"
#include "RichTextEdit.h"
#include "SyntaxColouring.h"

using namespace Qt::StringLiterals;
using tavelin::platform::PaneCompletion;
using tavelin::platform::SyntaxColouring;

namespace {

struct Figures {
  double median = 0, slowest = 0;
};

Figures figuresOf(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

void run(int megabytes, int keys) {
  auto pane = tavelin::bench::programPane();
  pane->loadFile(tavelin::bench::pageFile(qsizetype(megabytes) << 20));
  pane->completeAcross(*pane, *pane, *pane);
  PaneCompletion* completion = PaneCompletion::of(*pane);
  QTextCursor cursor(pane->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(u"\n<p "_s);
  pane->setTextCursor(cursor);
  pane->ensureCursorVisible();
  // Completion waits for the lexer states up to the caret's line, which the colouring catches up
  // between events once a page has arrived: measure from then on. The catching up starts only
  // when something asks for that line's state, so ask, and wait until it is there.
  tavelin::bench::settle();
  if (auto* colouring = pane->document()->findChild<SyntaxColouring*>())
    while (!colouring->startStateOf(pane->textCursor().block(), true) || colouring->isCatchingUp())
      QApplication::processEvents();
  tavelin::bench::settle();

  std::vector<double> on, off, onCpu, offCpu;
  int shown = 0;
  QElapsedTimer clock;
  for (int i = 0; i < 2 * keys; ++i) {
    const bool completing = i % 2 == 0;
    completion->setEnabled(completing);
    clock.start();
    const double cpu = tavelin::bench::threadCpuMs();
    tavelin::bench::typeKey(*pane, *pane->viewport(), Qt::Key_C, u"c"_s);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    (completing ? on : off).push_back(ms);
    (completing ? onCpu : offCpu).push_back(tavelin::bench::threadCpuMs() - cpu);
    if (completing && completion->list().isVisible()) ++shown;
    completion->setEnabled(false);
    tavelin::bench::typeKey(*pane, *pane->viewport(), Qt::Key_Backspace, QString());
  }
  const Figures withList = figuresOf(on), without = figuresOf(off);
  std::printf("%2d MB  completion on (list shown %d/%d): median %.2f ms, slowest %.2f ms\n",
              megabytes, shown, keys, withList.median, withList.slowest);
  std::printf("%2d MB  completion off:                    median %.2f ms, slowest %.2f ms\n",
              megabytes, without.median, without.slowest);
  std::printf("%2d MB  on / off: median %.2fx, slowest %.2fx\n", megabytes,
              withList.median / without.median, withList.slowest / without.slowest);
  const Figures withListCpu = figuresOf(onCpu), withoutCpu = figuresOf(offCpu);
  std::printf(
      "%2d MB  processor time, on: median %.2f ms, slowest %.2f ms; off: median %.2f ms, "
      "slowest %.2f ms\n",
      megabytes, withListCpu.median, withListCpu.slowest, withoutCpu.median, withoutCpu.slowest);
  std::printf("%2d MB  processor time on / off: median %.2fx, slowest %.2fx\n", megabytes,
              withListCpu.median / withoutCpu.median, withListCpu.slowest / withoutCpu.slowest);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int keys = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  for (int megabytes : {1, 10}) run(megabytes, keys);
  return 0;
}
