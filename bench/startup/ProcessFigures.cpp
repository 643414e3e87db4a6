/*
 * Reads the process's own figures from Linux's /proc and prints them for the start-up benchmarks.
 * Both report functions follow one shape: wait for the window or the page, take the time then, arm
 * a three-second quit timer and run the event loop so the process settles, then read the resident
 * memory and print both. Each returns false, with a note on stderr, on a timeout.
 */
#include "ProcessFigures.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace tavelin::bench {

double secondsSinceProcessStart() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  QFile uptime(QStringLiteral("/proc/uptime"));
  if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // Field 22 (starttime) counts from the field after the command's closing parenthesis.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // Index 0 is field 3 (the state), so index 19 is starttime, counted in clock ticks since boot.
  const double startTicks = fields.value(19).toDouble();
  const double now = uptime.readAll().split(' ').value(0).toDouble();
  // The first number in /proc/uptime is seconds since boot: an uptime of 1000.5 s and a starttime
  // of 99950 at 100 ticks a second give 1.5 s.
  return now - startTicks / double(sysconf(_SC_CLK_TCK));
}

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

bool reportShownAndIdle(QWidget& window) {
  if (!QTest::qWaitForWindowExposed(&window, 10000)) {
    std::fprintf(stderr, "the window was not shown\n");
    return false;
  }
  const double shown = secondsSinceProcessStart();
  QTimer::singleShot(3000, qApp, &QApplication::quit);
  QApplication::exec();
  std::printf("window shown after %.0f ms; idle resident memory %.1f MB\n", shown * 1000,
              double(residentKiB()) / 1024.0);
  return true;
}

bool reportFirstLoadAndIdle(QSignalSpy& loaded, const QElapsedTimer& clock) {
  if (!loaded.wait(60000) || !loaded.at(0).at(0).toBool()) {
    std::fprintf(stderr, "the first page did not load\n");
    return false;
  }
  const double runMs = double(clock.nsecsElapsed()) / 1e6;
  QTimer::singleShot(3000, qApp, &QApplication::quit);
  QApplication::exec();
  std::printf("first Run loaded after %.0f ms; idle resident memory %.1f MB\n", runMs,
              double(residentKiB()) / 1024.0);
  return true;
}

}  // namespace tavelin::bench
