// One key press at the start and at the end of a large page, through the whole path a keystroke
// takes: the key event, the change handling, layout, colouring and a paint of the viewport. The
// pane is set up as the window sets it up (syntax colouring on) and takes the page through Open;
// QPlainTextEdit takes it through setPlainText. Each is measured right after the page arrived and
// after every paragraph has been laid out (as once every line has been shown). Counters: the
// slowest key of the run, and how long moving the caret there took (Ctrl+Home or Ctrl+End, with
// the paint that shows it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <vector>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"

using namespace Qt::StringLiterals;

namespace {

using tavelin::bench::finishLayout;
using tavelin::bench::pageFile;
using tavelin::bench::paneFont;
using tavelin::bench::showAsPane;
using tavelin::bench::typeKey;

enum class Where { Start, End };
enum class When { AfterOpen, AfterLayout };

template <class Edit>
void typeInto(benchmark::State& state, Edit& edit, Where where, When when) {
  if (when == When::AfterLayout) finishLayout(*edit.document());
  QElapsedTimer clock;
  clock.start();
  edit.moveCursor(where == Where::Start ? QTextCursor::Start : QTextCursor::End);
  edit.ensureCursorVisible();
  QApplication::processEvents();
  edit.viewport()->repaint();
  state.counters["caret_there_ms"] = double(clock.nsecsElapsed()) / 1e6;
  tavelin::bench::settle();
  // The median and the slowest single key: a mean hides the keys that stall.
  std::vector<double> keys;
  for (auto _ : state) {
    clock.start();
    typeKey(edit, *edit.viewport(), Qt::Key_A, u"a"_s);
    keys.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(keys.begin(), keys.end());
  state.counters["key_median_ms"] = keys.empty() ? 0 : keys[keys.size() / 2];
  state.counters["key_slowest_ms"] = keys.empty() ? 0 : keys.back();
}

void paneKey(benchmark::State& state, Where where, When when) {
  auto pane = tavelin::bench::programPane();
  int changes = 0;
  pane->onChange([&] { ++changes; });
  pane->loadFile(pageFile(state.range(0) << 20));
  typeInto(state, *pane, where, when);
  state.counters["changes"] = changes;
}

void plainKey(benchmark::State& state, Where where, When when) {
  QPlainTextEdit edit;
  edit.setFont(paneFont());
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  showAsPane(edit);
  QFile in(pageFile(state.range(0) << 20));
  if (!in.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read the page");
  edit.setPlainText(QString::fromUtf8(in.readAll()));
  typeInto(state, edit, where, when);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(10)->ArgName("MB")->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(paneKey, start_after_open, Where::Start, When::AfterOpen)->Apply(sizes);
BENCHMARK_CAPTURE(plainKey, start_after_open, Where::Start, When::AfterOpen)->Apply(sizes);
BENCHMARK_CAPTURE(paneKey, end_after_open, Where::End, When::AfterOpen)->Apply(sizes);
BENCHMARK_CAPTURE(plainKey, end_after_open, Where::End, When::AfterOpen)->Apply(sizes);
BENCHMARK_CAPTURE(paneKey, start_after_layout, Where::Start, When::AfterLayout)->Apply(sizes);
BENCHMARK_CAPTURE(plainKey, start_after_layout, Where::Start, When::AfterLayout)->Apply(sizes);
BENCHMARK_CAPTURE(paneKey, end_after_layout, Where::End, When::AfterLayout)->Apply(sizes);
BENCHMARK_CAPTURE(plainKey, end_after_layout, Where::End, When::AfterLayout)->Apply(sizes);

}  // namespace
