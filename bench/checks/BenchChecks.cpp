// From the last key in a pane of about 100 KB to its check's problems shown, for each of the three
// languages, through the pane's own check as the window sets it up: the pause it waits for the
// text to rest, the check off the UI thread and the underlines placed. Beside it, in the same run,
// the checker alone on the same text, started and answered without a pane: the floor the pane adds
// its rest and its underlines to. Prints the median and slowest of each.
//
// Usage: bench_checks [rounds per language, default 10]
#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "PaneBenchSupport.h"
#include "PaneCheck.h"
#include "PaneCheckers.h"
#include "RichTextEdit.h"

using namespace Qt::StringLiterals;
using tavelin::platform::PaneCheck;
using tavelin::platform::Syntax;

namespace {

constexpr qsizetype kPageBytes = 100 * 1024;

struct Figures {
  double median = 0, slowest = 0;
};

Figures figuresOf(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

// Style sheets and scripts as pages carry them, with a mistake now and then so that the check
// has something to underline.
QString styleSheet(qsizetype bytes) {
  QString css;
  for (int i = 0; css.size() < bytes; ++i)
    css +=
        u".card-%1 > .title:hover {\n  color: #333;\n  margin: 0 auto %1px;\n"
        u"  display: flex;\n  colr: red;\n}\n"_s.arg(i);
  return css;
}

QString script(qsizetype bytes) {
  QString js;
  for (int i = 0; js.size() < bytes; ++i)
    js +=
        u"class Item%1 {\n  #count = 0;\n  async load(url) {\n    const r = await fetch(url);\n"
        u"    return r?.ok ? r.json() : null;\n  }\n}\n"_s.arg(i);
  return js + u"let let = 1;\n"_s;
}

// Turns the event loop until `done`.
template <typename Done>
void waitFor(Done done) {
  while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void run(const char* name, Syntax syntax, const QString& text, int rounds) {
  auto pane = tavelin::bench::programPane();
  pane->setSyntax(syntax);
  int reports = 0;
  pane->onCheck([&](const tavelin::language::Problems&, const QString&) { ++reports; });
  pane->setText(text);
  QTextCursor cursor(pane->document());
  cursor.movePosition(QTextCursor::End);
  pane->setTextCursor(cursor);
  // The first check (and, for scripts, the engine's start) is no key's doing.
  waitFor([&] { return reports > 0; });

  const PaneCheck::Checker checker = tavelin::platform::checkerFor(syntax);
  std::vector<double> shown, alone;
  QElapsedTimer clock;
  for (int i = 0; i < rounds; ++i) {
    const int before = reports;
    clock.start();
    tavelin::bench::typeKey(*pane, *pane->viewport(), Qt::Key_Space, u" "_s);
    waitFor([&] { return reports > before; });
    shown.push_back(double(clock.nsecsElapsed()) / 1e6);

    bool answered = false;
    clock.start();
    checker(pane->text(), [&](tavelin::language::Problems) { answered = true; });
    waitFor([&] { return answered; });
    alone.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  const Figures key = figuresOf(shown), floor = figuresOf(alone);
  std::printf("%-4s %4lld K chars  key to problems shown: median %7.1f ms, slowest %7.1f ms\n",
              name, static_cast<long long>(text.size() / 1024), key.median, key.slowest);
  std::printf(
      "%-4s           the checker alone:      median %7.1f ms, slowest %7.1f ms"
      "  (the pane waits %d ms for the text to rest)\n",
      name, floor.median, floor.slowest, PaneCheck::kRestMs);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  run("HTML", Syntax::Html, tavelin::bench::makeHtmlPage(kPageBytes), rounds);
  run("CSS", Syntax::Css, styleSheet(kPageBytes), rounds);
  run("JS", Syntax::JavaScript, script(kPageBytes), rounds);
  return 0;
}
