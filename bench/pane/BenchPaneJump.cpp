// Ctrl+End in a large page, key to painted, and a key typed in a page of one long line, each
// beside QPlainTextEdit in the same run and interleaved (anchor, ours, anchor, ours...), so that a
// busy machine slows both alike. Figures are the median and the slowest single case, never a mean.
// For the pane, colours_ms is the time from the key until the colours of the end are painted,
// and slowest_turn_ms the longest single pass of the event loop meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"
#include "SyntaxColouring.h"

using namespace Qt::StringLiterals;

namespace {

using tavelin::bench::oneLinePageFile;
using tavelin::bench::pageFile;
using tavelin::bench::paneFont;
using tavelin::bench::showAsPane;
using tavelin::bench::threadCpuMs;

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

struct Cost {
  double wallMs;
  double cpuMs;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void report(benchmark::State& state, const char* name, const std::vector<double>& values) {
  state.counters[std::string(name) + "_median_ms"] = median(values);
  state.counters[std::string(name) + "_slowest_ms"] =
      values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A key as the user presses it, and the paint that shows its effect, in one turn.
Cost pressAndPaint(QWidget& target, QWidget& viewport, Qt::Key key, Qt::KeyboardModifiers mods,
                   const QString& text) {
  QElapsedTimer clock;
  clock.start();
  const double cpu = threadCpuMs();
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(&target, &release);
  viewport.repaint();
  return {msSince(clock), threadCpuMs() - cpu};
}

void add(std::vector<double>& wall, std::vector<double>& cpu, Cost cost) {
  wall.push_back(cost.wallMs);
  cpu.push_back(cost.cpuMs);
}

QString readAll(const QString& path) {
  QFile in(path);
  return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

std::unique_ptr<QPlainTextEdit> anchorWith(const QString& text) {
  auto edit = std::make_unique<QPlainTextEdit>();
  edit->setFont(paneFont());
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  showAsPane(*edit);
  edit->setPlainText(text);
  tavelin::bench::settle();
  return edit;
}

std::unique_ptr<tavelin::platform::RichTextEdit> paneWith(const QString& path) {
  auto pane = tavelin::bench::programPane();
  pane->loadFile(path);
  tavelin::bench::settle();
  return pane;
}

// Each round opens the page afresh in both, so every jump is a first one.
void jumpToEnd(benchmark::State& state) {
  const QString& path = pageFile(state.range(0) << 20);
  const QString text = readAll(path);
  std::vector<double> anchor, ours, anchorCpu, oursCpu, colours, turns, turnsCpu;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      {
        auto edit = anchorWith(text);
        add(anchor, anchorCpu,
            pressAndPaint(*edit, *edit->viewport(), Qt::Key_End, Qt::ControlModifier, {}));
      }
      auto pane = paneWith(path);
      auto* colouring = pane->document()->findChild<tavelin::platform::SyntaxColouring*>();
      QElapsedTimer clock;
      clock.start();
      add(ours, oursCpu,
          pressAndPaint(*pane, *pane->viewport(), Qt::Key_End, Qt::ControlModifier, {}));
      double slowestTurn = 0;
      double slowestTurnCpu = 0;
      while (colouring && colouring->isCatchingUp()) {
        QElapsedTimer turn;
        turn.start();
        const double cpu = threadCpuMs();
        QApplication::processEvents(QEventLoop::AllEvents);
        slowestTurn = std::max(slowestTurn, msSince(turn));
        slowestTurnCpu = std::max(slowestTurnCpu, threadCpuMs() - cpu);
      }
      pane->viewport()->repaint();
      colours.push_back(msSince(clock));
      turns.push_back(slowestTurn);
      turnsCpu.push_back(slowestTurnCpu);
    }
  }
  report(state, "plain_jump", anchor);
  report(state, "pane_jump", ours);
  report(state, "plain_jump_cpu", anchorCpu);
  report(state, "pane_jump_cpu", oursCpu);
  report(state, "pane_colours", colours);
  report(state, "pane_turn", turns);
  report(state, "pane_turn_cpu", turnsCpu);
  state.counters["ratio_median"] = median(ours) / std::max(median(anchor), 1e-9);
}

// One page, one line: the page's lines joined with spaces, as minified pages are.
void keyInOneLinePage(benchmark::State& state) {
  const QString& path = oneLinePageFile(state.range(0) << 20);
  const QString text = readAll(path);
  auto edit = anchorWith(text);
  auto pane = paneWith(path);
  // Typed in the middle of the line, where what is shown is far from both ends.
  QTextCursor middle = edit->textCursor();
  middle.setPosition(int(text.size() / 2));
  edit->setTextCursor(middle);
  edit->ensureCursorVisible();
  QTextCursor paneMiddle = pane->textCursor();
  paneMiddle.setPosition(int(text.size() / 2));
  pane->setTextCursor(paneMiddle);
  pane->ensureCursorVisible();
  tavelin::bench::settle();
  // Each of the anchor's keys is followed by one of ours, and then by a few more of ours, as keys
  // come when typing. In the 10 MB line the key right after the anchor's (seconds of work on
  // hundreds of megabytes) spends several times as long moving the line's text along as the keys
  // after it, and about twice as long in all; a key after ten idle seconds, or after a sweep
  // through a gigabyte, does not.
  std::vector<double> anchor, ours, anchorCpu, oursCpu, run, runCpu;
  for (auto _ : state) {
    for (int key = 0; key < 20; ++key) {
      add(anchor, anchorCpu, pressAndPaint(*edit, *edit->viewport(), Qt::Key_A, {}, u"a"_s));
      add(ours, oursCpu, pressAndPaint(*pane, *pane->viewport(), Qt::Key_A, {}, u"a"_s));
      tavelin::bench::settle();
      for (int next = 0; next < 4; ++next) {
        add(run, runCpu, pressAndPaint(*pane, *pane->viewport(), Qt::Key_A, {}, u"a"_s));
        tavelin::bench::settle();
      }
    }
  }
  report(state, "plain_key", anchor);
  report(state, "pane_key", ours);
  report(state, "pane_key_in_run", run);
  report(state, "plain_key_cpu", anchorCpu);
  report(state, "pane_key_cpu", oursCpu);
  report(state, "pane_key_in_run_cpu", runCpu);
}

BENCHMARK(jumpToEnd)->Arg(10)->Arg(50)->Arg(100)->ArgName("MB")->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(keyInOneLinePage)
    ->Arg(1)
    ->Arg(10)
    ->ArgName("MB")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
