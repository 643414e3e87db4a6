// A key typed into a large page with the pane's marks on (line numbers and the partner of the
// bracket or tag at the caret) against the same page with them off, the two panes taking turns key
// by key so that both see the same machine. The caret stands where the marks cost most: in a start
// tag whose end tag is far away, so every key sends the search to its limit. Counters: the median
// and slowest key of each, in milliseconds, and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"

using namespace Qt::StringLiterals;

namespace {

struct Times {
  std::vector<double> keys;
  double median() {
    std::sort(keys.begin(), keys.end());
    return keys.empty() ? 0 : keys[keys.size() / 2];
  }
  double slowest() const { return keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end()); }
};

// Puts the caret inside the body's start tag: its end tag is at the page's end.
void caretInBody(tavelin::platform::RichTextEdit& pane) {
  const int at = pane.document()->find(u"<body"_s).selectionEnd() - 1;
  QTextCursor cursor = pane.textCursor();
  cursor.setPosition(at);
  pane.setTextCursor(cursor);
  pane.ensureCursorVisible();
  tavelin::bench::settle();
}

double key(tavelin::platform::RichTextEdit& pane) {
  QElapsedTimer clock;
  clock.start();
  tavelin::bench::typeKey(pane, *pane.viewport(), Qt::Key_Y, u"y"_s);
  pane.gutter().repaint();
  return double(clock.nsecsElapsed()) / 1e6;
}

void marksOnAgainstOff(benchmark::State& state) {
  const QString& file = tavelin::bench::pageFile(state.range(0) << 20);
  auto on = tavelin::bench::programPane();
  auto off = tavelin::bench::programPane();
  off->setLineNumbersShown(false);
  off->setMatchMarking(false);
  for (auto* pane : {on.get(), off.get()}) {
    pane->loadFile(file);
    caretInBody(*pane);
  }
  Times withMarks, without;
  for (auto _ : state) {
    withMarks.keys.push_back(key(*on));
    without.keys.push_back(key(*off));
  }
  state.counters["on_median_ms"] = withMarks.median();
  state.counters["on_slowest_ms"] = withMarks.slowest();
  state.counters["off_median_ms"] = without.median();
  state.counters["off_slowest_ms"] = without.slowest();
  state.counters["median_ratio"] = withMarks.median() / std::max(without.median(), 1e-9);
}

BENCHMARK(marksOnAgainstOff)
    ->Arg(1)
    ->Arg(10)
    ->ArgName("MB")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
