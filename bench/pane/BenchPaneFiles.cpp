// Open and Save of a page through the pane's own loadFile and saveFile, the pane set up as the
// window sets it up (syntax colouring on), until the opened page is painted: what "ready" means,
// since nothing of the page is left to lay out in the background. QPlainTextEdit and the stock
// QTextEdit open the same file in the same run for scale: neither keeps an undo step for the text
// it replaced, which the pane does. Sizes: 1, 10, 50 and 100 MB for Open, 10 MB for the rest.
//
// Pages of one line (minified pages) open and save in pairs, QPlainTextEdit then the pane, in the
// same run, so that a busy machine slows both alike; their figures are the median and the slowest
// pair, never a mean. The pane goes through what the window's Open and Save do with it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"
#include "SyntaxColouring.h"
#include "formats/TextFileDecoder.h"
#include "formats/TextFileEncoder.h"

using namespace Qt::StringLiterals;

namespace {

using tavelin::bench::makeHtmlPage;
using tavelin::bench::oneLinePageFile;
using tavelin::bench::pageFile;
using tavelin::bench::paneFont;
using tavelin::bench::settle;
using tavelin::bench::showAsPane;
using tavelin::platform::RichTextEdit;

constexpr qsizetype kMb = 1 << 20;
constexpr qsizetype kTenMb = 10 << 20;

QString scratchFile() {
  static QTemporaryDir dir;
  return dir.filePath(u"saved.html"_s);
}

std::unique_ptr<RichTextEdit> shownPane() { return tavelin::bench::programPane(); }

void shown(QWidget& viewport) {
  QApplication::processEvents();
  viewport.repaint();
}

// Into an empty pane, as after starting the program.
void paneOpen(benchmark::State& state) {
  const QString& file = pageFile(state.range(0) * kMb);
  for (auto _ : state) {
    state.PauseTiming();
    auto pane = shownPane();
    state.ResumeTiming();
    pane->loadFile(file);
    shown(*pane->viewport());
    state.PauseTiming();
    pane.reset();
    settle();
    state.ResumeTiming();
  }
}

// Over the same page already open: the old text goes into the undo step.
void paneOpenOverPage(benchmark::State& state) {
  const QString& file = pageFile(kTenMb);
  auto pane = shownPane();
  pane->loadFile(file);
  settle();
  for (auto _ : state) {
    pane->loadFile(file);
    shown(*pane->viewport());
  }
}

// Undo of an Open over a page: the page before comes back.
void paneUndoOpen(benchmark::State& state) {
  const QString& file = pageFile(kTenMb);
  auto pane = shownPane();
  pane->loadFile(file);
  for (auto _ : state) {
    state.PauseTiming();
    pane->loadFile(file);
    settle();
    state.ResumeTiming();
    pane->document()->undo();
    shown(*pane->viewport());
  }
}

// What a reader of formatted files will do through the pane's content replacement: one edit
// that removes the old page and writes paragraphs of formatted runs through a cursor.
void paneFormattedFill(benchmark::State& state) {
  const QStringList lines = makeHtmlPage(kTenMb).split(u'\n');
  QTextCharFormat plain;
  plain.setFont(paneFont());
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat red = plain;
  red.setForeground(Qt::red);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  auto pane = shownPane();
  for (auto _ : state) {
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) cursor.insertBlock(i % 10 == 0 ? centred : QTextBlockFormat(), plain);
      const QString& line = lines[i];
      const qsizetype third = line.size() / 3;
      cursor.insertText(line.left(third), bold);
      cursor.insertText(line.mid(third, third), plain);
      cursor.insertText(line.mid(2 * third), red);
    }
    cursor.endEditBlock();
    shown(*pane->viewport());
  }
}

// The same file read, decoded and set into a stock widget, for comparison: QPlainTextEdit, and
// QTextEdit without an undo step.
template <class Edit, auto NoWrap>
void stockWidgetOpen(benchmark::State& state) {
  const QString& file = pageFile(state.range(0) * kMb);
  for (auto _ : state) {
    state.PauseTiming();
    auto edit = std::make_unique<Edit>();
    edit->setFont(paneFont());
    edit->setLineWrapMode(NoWrap);
    showAsPane(*edit);
    state.ResumeTiming();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read the page");
    const auto decoded = tavelin::formats::decodeTextFile(in.readAll());
    edit->setPlainText(decoded->text);
    shown(*edit->viewport());
    state.PauseTiming();
    edit.reset();
    settle();
    state.ResumeTiming();
  }
}

void plainOpen(benchmark::State& state) {
  stockWidgetOpen<QPlainTextEdit, QPlainTextEdit::NoWrap>(state);
}

void stockOpen(benchmark::State& state) { stockWidgetOpen<QTextEdit, QTextEdit::NoWrap>(state); }

void paneSave(benchmark::State& state) {
  auto pane = shownPane();
  pane->loadFile(pageFile(kTenMb));
  settle();
  const QString target = scratchFile();
  for (auto _ : state) pane->saveFile(target, tavelin::platform::RichTextPane::PlainText);
}

void plainSave(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.setPlainText(makeHtmlPage(kTenMb));
  const QString target = scratchFile();
  for (auto _ : state) {
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
    out.write(edit.toPlainText().toUtf8());
    out.commit();
  }
}

// ---- Pages of one line ----

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
  state.counters[name + "_median_ms"] = median(values);
  state.counters[name + "_slowest_ms"] =
      values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The longest single pass of the event loop from now until the pane has nothing left to do in
// the background (the colours caught up), and at least a quarter of a second of idle turns, so
// that timers started by the open or the first paint are counted too.
double slowestTurnUntilIdle(QWidget& pane, QWidget& viewport) {
  auto* colouring = pane.findChild<tavelin::platform::SyntaxColouring*>();
  QElapsedTimer since;
  since.start();
  double slowest = 0;
  while ((colouring && colouring->isCatchingUp()) || since.elapsed() < 250) {
    QElapsedTimer turn;
    turn.start();
    QApplication::processEvents(QEventLoop::AllEvents);
    viewport.repaint();
    slowest = std::max(slowest, msSince(turn));
  }
  return slowest;
}

// Open into an empty window, file to page painted, then the window's idle turns after it.
void oneLineOpen(benchmark::State& state) {
  const QString& file = oneLinePageFile(state.range(0) * kMb);
  std::vector<double> anchor, ours, anchorTurn, oursTurn;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      {
        auto edit = std::make_unique<QPlainTextEdit>();
        edit->setFont(paneFont());
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        showAsPane(*edit);
        QElapsedTimer clock;
        clock.start();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read the page");
        const auto decoded = tavelin::formats::decodeTextFile(in.readAll());
        edit->setPlainText(decoded->text);
        shown(*edit->viewport());
        anchor.push_back(msSince(clock));
        anchorTurn.push_back(slowestTurnUntilIdle(*edit, *edit->viewport()));
      }
      settle();
      {
        auto pane = shownPane();
        QElapsedTimer clock;
        clock.start();
        // What the window's Open asks of the pane besides the file itself.
        pane->loadFile(file);
        (void)pane->fileFormat();
        pane->setUnmodified();
        shown(*pane->viewport());
        ours.push_back(msSince(clock));
        oursTurn.push_back(slowestTurnUntilIdle(*pane, *pane->viewport()));
      }
      settle();
    }
  }
  report(state, "plain_open", anchor);
  report(state, "pane_open", ours);
  report(state, "plain_turn", anchorTurn);
  report(state, "pane_turn", oursTurn);
  state.counters["ratio_median"] = median(ours) / std::max(median(anchor), 1e-9);
}

// Save of an unchanged page over its own file, as the window's Save does it: the check that no
// other program changed the file, that every character can be written in its encoding, then the
// write. The anchor writes QPlainTextEdit's text as UTF-8 through QSaveFile.
void oneLineSave(benchmark::State& state) {
  const QString& page = oneLinePageFile(state.range(0) * kMb);
  QTemporaryDir dir;
  const QString anchorTarget = dir.filePath(u"plain.html"_s);
  const QString target = dir.filePath(u"pane.html"_s);
  if (!QFile::copy(page, target)) state.SkipWithError("cannot copy the page");
  QPlainTextEdit edit;
  edit.setFont(paneFont());
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  {
    QFile in(page);
    if (!in.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read the page");
    edit.setPlainText(QString::fromUtf8(in.readAll()));
  }
  auto pane = shownPane();
  pane->loadFile(target);
  settle();
  std::vector<double> anchor, ours;
  for (auto _ : state) {
    for (int round = 0; round < 9; ++round) {
      QElapsedTimer clock;
      clock.start();
      QSaveFile out(anchorTarget);
      if (!out.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
      out.write(edit.toPlainText().toUtf8());
      if (!out.commit()) state.SkipWithError("cannot write");
      anchor.push_back(msSince(clock));
      clock.restart();
      if (pane->fileChangedOnDisk(target)) state.SkipWithError("the page changed on disk");
      if (!tavelin::formats::holdsEveryCharacter(pane->fileFormat()) &&
          pane->unencodableCharacter())
        state.SkipWithError("the page cannot be written");
      (void)pane->fileFormat();
      pane->saveFile(target, tavelin::platform::RichTextPane::PlainText);
      pane->setUnmodified();
      ours.push_back(msSince(clock));
    }
  }
  if (QFile(target).size() != QFile(page).size()) state.SkipWithError("the saved page differs");
  report(state, "plain_save", anchor);
  report(state, "pane_save", ours);
  state.counters["ratio_median"] = median(ours) / std::max(median(anchor), 1e-9);
}

void runs(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

// Pane and QPlainTextEdit side by side at each size, so each pair is measured under the same load.
void sizes(benchmark::internal::Benchmark* b) {
  runs(b);
  b->ArgName("MB");
}
BENCHMARK(paneOpen)->Apply(sizes)->Arg(1);
BENCHMARK(plainOpen)->Apply(sizes)->Arg(1);
BENCHMARK(paneOpen)->Apply(sizes)->Arg(10);
BENCHMARK(plainOpen)->Apply(sizes)->Arg(10);
BENCHMARK(paneOpen)->Apply(sizes)->Arg(50);
BENCHMARK(plainOpen)->Apply(sizes)->Arg(50);
BENCHMARK(paneOpen)->Apply(sizes)->Arg(100);
BENCHMARK(plainOpen)->Apply(sizes)->Arg(100);
BENCHMARK(stockOpen)->Apply(sizes)->Arg(10);
BENCHMARK(paneOpenOverPage)->Apply(runs);
BENCHMARK(paneUndoOpen)->Apply(runs);
BENCHMARK(paneFormattedFill)->Apply(runs);
BENCHMARK(paneSave)->Apply(runs);
BENCHMARK(plainSave)->Apply(runs);
BENCHMARK(oneLineOpen)->Arg(50)->ArgName("MB")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(oneLineSave)->Arg(10)->ArgName("MB")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
