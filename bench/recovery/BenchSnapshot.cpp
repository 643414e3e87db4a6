// What keeping unsaved text safe costs on a 1 MB page.
//
// snapshotOnUiThread: one snapshot of a pane holding the page, as the quiet timer takes it after
// typing stops: the pane's text read and handed to the store. The goal is at most 2 ms. In the
// same run: one keystroke in the same pane (keystroke_ms) as the baseline, and the store's
// background encoding and durable write (background_ms), which the UI thread does not wait for.
//
// typing: one keystroke into the real window's HTML pane holding the page, with no store
// (snapshots:off), with the program's store (snapshots:on), and with the store writing a 1 MB
// snapshot in the background all the while (snapshots:writing), the worst a pause in typing can
// lead to. The figure to read is each one's time against snapshots:off.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <memory>

#include "PaneBenchSupport.h"
#include "PaneRecovery.h"
#include "QtServices.h"
#include "QtSnapshotStore.h"
#include "QtWindow.h"
#include "RichTextEdit.h"
#include "frmM.h"
#include "layout/LayoutEngine.h"

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
using tavelin::bench::finishLayout;
using tavelin::bench::makeHtmlPage;
using tavelin::bench::paneFont;
using tavelin::bench::showAsPane;
using tavelin::bench::typeKey;
using tavelin::editor::Boolean;
using tavelin::editor::PaneRecovery;
using tavelin::editor::vbFalse;
using tavelin::editor::vbTrue;
using tavelin::platform::QtSnapshotStore;

constexpr qsizetype kOneMb = 1 << 20;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Records failures instead of showing them; a benchmark that meets one says so.
class QuietMessageBox : public tavelin::platform::MessageBox {
 public:
  Answer askYesNo(const QString&, const QString&) override { return No; }
  Answer askCaution(const QString&, const QString&) override { return No; }
  void reportFailure(const QString& text, const QString&) override { failure = text; }
  void inform(const QString&, const QString&) override {}
  QString failure;
};

void snapshotOnUiThread(benchmark::State& state) {
  QTemporaryDir data;
  QtSnapshotStore store(data.filePath(u"recovery"_s));
  QSignalSpy done(&store, &QtSnapshotStore::done);
  QuietMessageBox messageBox;

  // The pane as the window makes it, holding the page as Open leaves it.
  tavelin::platform::RichTextEdit pane;
  pane.setPaneFont(paneFont());
  pane.switchWordWrapOff();
  showAsPane(pane);
  pane.setText(makeHtmlPage(state.range(0)));
  finishLayout(*pane.document());
  pane.moveCursor(QTextCursor::End);

  QString file;
  Boolean hasFile = vbFalse, dirty = vbFalse;
  std::vector<PaneRecovery::Pane> panes;
  panes.push_back({u"html"_s, u"HTML代码编辑区"_s, pane, file, hasFile, dirty,
                   [&] { dirty = vbTrue; }, [](const QString&) {}});
  PaneRecovery recovery(&store, messageBox, std::move(panes));
  pane.onChange([&] {
    dirty = vbTrue;
    recovery.changed(0);
  });

  double keystrokeMs = 0, backgroundMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto typed = Clock::now();
    typeKey(pane, *pane.viewport(), Qt::Key_A, u"a"_s);
    keystrokeMs += msSince(typed);
    state.ResumeTiming();

    recovery.takeSnapshots();

    state.PauseTiming();
    const auto handed = Clock::now();
    const int before = int(done.count());
    while (done.count() == before) done.wait(10000);
    backgroundMs += msSince(handed);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["keystroke_ms"] = keystrokeMs / n;
  state.counters["background_ms"] = backgroundMs / n;
  if (!messageBox.failure.isEmpty()) state.SkipWithError(messageBox.failure.toStdString().c_str());
}

enum class Snapshots { Off, On, Writing };

void typing(benchmark::State& state, Snapshots snapshots) {
  QTemporaryDir data;
  QtSnapshotStore store(data.filePath(u"recovery"_s));
  QSignalSpy done(&store, &QtSnapshotStore::done);
  tavelin::platform::QtServices qt;
  QuietMessageBox messageBox;
  const tavelin::platform::Services services{
      qt.dialog,         qt.clipboard, messageBox,
      qt.programStarter, qt.clock,     snapshots == Snapshots::Off ? nullptr : &store};
  tavelin::layout::LayoutEngine layoutEngine;
  auto form = std::make_unique<tavelin::editor::frmM>(services, layoutEngine);
  form->Show();
  auto& window = static_cast<tavelin::platform::QtWindow&>(form->window()).mainWindow();
  (void)QTest::qWaitForWindowExposed(&window);

  const QString page = makeHtmlPage(state.range(0));
  form->window().pane("RichTextBox1").setText(page);
  auto* pane = window.findChild<QTextEdit*>(u"RichTextBox1"_s);
  finishLayout(*pane->document());
  pane->moveCursor(QTextCursor::End);
  pane->ensureCursorVisible();
  tavelin::bench::settle();

  tavelin::formats::PaneSnapshot snapshot;
  snapshot.text = page;
  int writing = 0;
  for (auto _ : state) {
    if (snapshots == Snapshots::Writing && done.count() == writing) {
      store.keep(u"bench"_s, snapshot);
      ++writing;
    }
    typeKey(*pane, *pane->viewport(), Qt::Key_A, u"a"_s);
  }
  state.counters["background_writes"] = writing;
  form.reset();
  if (!messageBox.failure.isEmpty()) state.SkipWithError(messageBox.failure.toStdString().c_str());
}

BENCHMARK(snapshotOnUiThread)->Arg(kOneMb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(typing, snapshots_off, Snapshots::Off)
    ->Arg(kOneMb)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(typing, snapshots_on, Snapshots::On)
    ->Arg(kOneMb)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(typing, snapshots_writing, Snapshots::Writing)
    ->Arg(kOneMb)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
