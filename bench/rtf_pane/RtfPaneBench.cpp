// Reading a 5 MB RTF file into the code pane as Open does it, the pane set up as the window sets
// it up (the description's font, word wrap off, shown at its size): the reader alone, the reader's
// document into a bare QTextDocument, the whole Open, and for scale the same text as plain text
// into a QPlainTextEdit set up alike.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <string>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"
#include "RtfIntoDocument.h"
#include "formats/rtf/RtfDocument.h"

namespace {

QByteArray fiveMegabytesOfRtf() {
  std::string rtf = R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
                    R"({\f1\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}{\colortbl ;\red255\green0\blue0;})"
                    "\n";
  for (unsigned i = 0; rtf.size() < 5u * 1024 * 1024; ++i) {
    rtf += i % 7 == 0 ? R"(\pard\qc)" : R"(\pard)";
    rtf += R"(\f0\fs20 Paragraph )" + std::to_string(i) +
           R"( with {\b bold}, {\i italic}, {\ul underlined} and {\cf1 red} words,\tab )"
           R"({\f1\fs24 \'d6\'d0\'ce\'c4\'b2\'e2\'ca\'d4} \u20013?\u25991? caf\'e9\line more\par)"
           "\n";
  }
  rtf += "}";
  return QByteArray::fromStdString(rtf);
}

const QByteArray& rtfBytes() {
  static const QByteArray bytes = fiveMegabytesOfRtf();
  return bytes;
}

const QString& rtfFile() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString file = dir.filePath(QStringLiteral("big.rtf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(rtfBytes()) < 0)
      qFatal("cannot write the benchmark file");
    return file;
  }();
  return path;
}

tavelin::rtf::Document readDocument() {
  return tavelin::rtf::readRtf(std::string_view(rtfBytes().constData(), size_t(rtfBytes().size())));
}

void rtfReaderAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readDocument());
}

void rtfIntoBareDocument(benchmark::State& state) {
  const auto document = readDocument();
  for (auto _ : state) {
    QTextDocument plain;
    QTextCursor cursor(&plain);
    tavelin::platform::insertRtf(cursor, document, QTextCharFormat());
  }
}

// Open of the RTF file in a pane set up as the program's, until the opened page is painted.
void rtfOpenInPane(benchmark::State& state) {
  const QString& file = rtfFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto pane = tavelin::bench::programPane();
    state.ResumeTiming();
    pane->loadFile(file);
    QApplication::processEvents();
    pane->viewport()->repaint();
    state.PauseTiming();
    pane.reset();
    tavelin::bench::settle();
    state.ResumeTiming();
  }
}

// The same text, without its formats, into QPlainTextEdit set up alike.
void plainTextIntoPlainTextEdit(benchmark::State& state) {
  QTextDocument reference;
  QTextCursor cursor(&reference);
  tavelin::platform::insertRtf(cursor, readDocument(), QTextCharFormat());
  const QString text = reference.toPlainText();
  for (auto _ : state) {
    state.PauseTiming();
    QPlainTextEdit edit;
    edit.setFont(tavelin::bench::paneFont());
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    tavelin::bench::showAsPane(edit);
    state.ResumeTiming();
    edit.setPlainText(text);
    QApplication::processEvents();
    edit.viewport()->repaint();
  }
}

void runs(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK(rtfReaderAlone)->Apply(runs);
BENCHMARK(rtfIntoBareDocument)->Apply(runs);
BENCHMARK(rtfOpenInPane)->Apply(runs);
BENCHMARK(plainTextIntoPlainTextEdit)->Apply(runs);

}  // namespace
