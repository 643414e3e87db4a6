// Memory of a 50 MB page: the pane (set up as the window sets it up, colouring on, through Open)
// and QPlainTextEdit (through setPlainText), each in a process of its own, since a process's peak
// can only be read for the whole process. Peak: the most the process held while the page came in;
// settled: what it holds once the page is shown and the event loop has run.
//   bench_pane_memory [megabytes]      prints both and the ratios
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "PaneBenchSupport.h"
#include "RichTextEdit.h"
#include "formats/TextFileDecoder.h"

using namespace Qt::StringLiterals;

namespace {

double residentMb() {
  QFile status(u"/proc/self/status"_s);
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return -1;
}

double peakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

// In the child: shows the widget, opens the page, settles, prints "peak settled before".
int measure(const QString& widget, const QString& file) {
  std::unique_ptr<QWidget> keep;
  auto settleFor = [](int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  };
  double before = 0;
  if (widget == u"pane"_s) {
    auto pane = tavelin::bench::programPane();
    settleFor(200);
    before = residentMb();
    pane->loadFile(file);
    pane->viewport()->repaint();
    keep = std::move(pane);
  } else {
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setFont(tavelin::bench::paneFont());
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    tavelin::bench::showAsPane(*edit);
    settleFor(200);
    before = residentMb();
    // Read and decoded as the pane does, so that the figures differ by the widgets alone.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return 2;
    const auto decoded = tavelin::formats::decodeTextFile(in.readAll());
    if (!decoded) return 2;
    edit->setPlainText(decoded->text);
    edit->viewport()->repaint();
    keep = std::move(edit);
  }
  settleFor(1000);
  malloc_trim(0);  // what the allocator still holds of freed buffers is not the widget's
  std::printf("%.1f %.1f %.1f\n", peakMb(), residentMb(), before);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == u"--child"_s) return measure(args[2], args[3]);

  const qsizetype megabytes = args.size() > 1 ? args[1].toLongLong() : 50;
  const QString file = tavelin::bench::pageFile(megabytes << 20);
  struct Figures {
    double peak, settled, before;
  };
  auto run = [&](const QString& widget) {
    QProcess child;
    child.start(app.applicationFilePath(), {u"--child"_s, widget, file});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) qFatal("the measurement failed");
    const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
    return Figures{numbers.value(0).toDouble(), numbers.value(1).toDouble(),
                   numbers.value(2).toDouble()};
  };
  const Figures pane = run(u"pane"_s);
  const Figures plain = run(u"plain"_s);
  std::printf("%lld MB page        peak MB   settled MB   before the page MB\n",
              static_cast<long long>(megabytes));
  std::printf("pane            %9.1f %12.1f %20.1f\n", pane.peak, pane.settled, pane.before);
  std::printf("QPlainTextEdit  %9.1f %12.1f %20.1f\n", plain.peak, plain.settled, plain.before);
  std::printf("pane / QPlainTextEdit: peak %.2fx, settled %.2fx\n", pane.peak / plain.peak,
              pane.settled / plain.settled);
  return 0;
}
