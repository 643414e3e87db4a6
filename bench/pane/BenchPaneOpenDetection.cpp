// Open of a 10 MB page through the pane's loadFile, which now reads the file as a regular file,
// tells its encoding (declared charset, UTF-8 count, the detector) and keeps its line ends, against
// the open path before that (read the file, check for binary bytes, decode UTF-8 or else GB18030,
// set the text) in the same run: the ratio is the cost of detection. Each opens into a fresh pane
// shown as the window shows it, and includes the paint that shows the page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"

using namespace Qt::StringLiterals;

namespace {

using tavelin::bench::makeHtmlPage;
using tavelin::bench::paneFont;
using tavelin::bench::settle;
using tavelin::bench::showAsPane;
using tavelin::platform::RichTextEdit;

constexpr qsizetype kTenMb = 10 << 20;

QString writePage(const QString& name, const QByteArray& bytes) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(name);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
    qFatal("cannot write the benchmark page");
  return file;
}

const QString& utf8Page() {
  static const QString file = writePage(u"page.html"_s, makeHtmlPage(kTenMb).toUtf8());
  return file;
}

// The same page in GB18030, made long enough to be as large on disk.
const QString& gb18030Page() {
  static const QString file = [] {
    QStringEncoder gb18030("GB18030");
    const qsizetype shorter = QByteArray(gb18030(makeHtmlPage(kTenMb))).size();
    return writePage(u"page-gb18030.html"_s, gb18030(makeHtmlPage(kTenMb * kTenMb / shorter)));
  }();
  return file;
}

// The open path before detection, as it was: binary if any control byte but white space, valid
// UTF-8, else GB18030 for anything.
std::optional<QString> decodeAsBefore(const QByteArray& bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1B)
      return std::nullopt;
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder gb("GB18030");
  return gb.decode(bytes);
}

std::unique_ptr<RichTextEdit> shownPane() {
  auto pane = std::make_unique<RichTextEdit>();
  pane->setPaneFont(paneFont());
  pane->switchWordWrapOff();
  showAsPane(*pane);
  return pane;
}

template <class Open>
void openInto(benchmark::State& state, const QString& file, Open open) {
  state.SetBytesProcessed(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto pane = shownPane();
    state.ResumeTiming();
    open(*pane, file);
    QApplication::processEvents();
    pane->viewport()->repaint();
    state.PauseTiming();
    pane.reset();
    settle();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * QFile(file).size());
}

void loadFile(RichTextEdit& pane, const QString& file) { pane.loadFile(file); }

void openAsBefore(RichTextEdit& pane, const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) qFatal("cannot read the page");
  pane.setText(*decodeAsBefore(in.readAll()));
}

void detectedOpenUtf8(benchmark::State& state) { openInto(state, utf8Page(), loadFile); }
void previousOpenUtf8(benchmark::State& state) { openInto(state, utf8Page(), openAsBefore); }
void detectedOpenGb18030(benchmark::State& state) { openInto(state, gb18030Page(), loadFile); }
void previousOpenGb18030(benchmark::State& state) { openInto(state, gb18030Page(), openAsBefore); }

void runs(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK(previousOpenUtf8)->Apply(runs);
BENCHMARK(detectedOpenUtf8)->Apply(runs);
BENCHMARK(previousOpenGb18030)->Apply(runs);
BENCHMARK(detectedOpenGb18030)->Apply(runs);

}  // namespace
