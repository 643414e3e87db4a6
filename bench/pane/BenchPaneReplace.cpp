// Replace All of about 100,000 matches in a 10 MB page, as the find dialog runs it, until the
// result is painted: in the pane set up as the window sets it up, and in QPlainTextEdit with the
// same search on its document. The page is made back before each run, outside the timing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"
#include "TextSearch.h"

using namespace Qt::StringLiterals;

namespace {

using tavelin::platform::SearchOptions;
using tavelin::platform::TextSearch;

// Lines of 105 characters, one "needle" in each: 10 M characters hold about 100,000.
const QString& needlePage() {
  static const QString page = [] {
    QString text;
    const QString filler = tavelin::bench::makeHtmlPage(1 << 20).simplified();
    for (qsizetype n = 0, at = 0; text.size() < (10 << 20); ++n, at = (at + 61) % 4096)
      text += u"  <p class=\"needle\">"_s + filler.mid(at, 80) + u"</p>\n"_s;
    return text;
  }();
  return page;
}

template <class Edit>
void replaceAllIn(benchmark::State& state, Edit& edit) {
  const TextSearch search(u"needle"_s, SearchOptions{.matchCase = true});
  int replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit.setPlainText(needlePage());
    tavelin::bench::settle();
    state.ResumeTiming();
    replaced = search.replaceAll(*edit.document(), u"thread"_s);
    QApplication::processEvents();
    edit.viewport()->repaint();
  }
  state.counters["replaced"] = replaced;
}

void paneReplaceAll(benchmark::State& state) {
  auto pane = tavelin::bench::programPane();
  replaceAllIn(state, *pane);
}

void plainReplaceAll(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.setFont(tavelin::bench::paneFont());
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  tavelin::bench::showAsPane(edit);
  replaceAllIn(state, edit);
}

BENCHMARK(paneReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(plainReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
