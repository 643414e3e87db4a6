#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace tavelin::testing {

// Waits until `done` holds or `timeoutMs` pass, handling each event as it arrives. QTest's own
// qWaitFor sleeps 10 ms between rounds of events, and the browser engine runs its UI thread's
// tasks through this thread's event loop one hop at a time: a page load of a few hundred hops
// then takes seconds of sleeping. Here the loop blocks in the event dispatcher instead, and a
// short timer wakes it to look at `done` again.
template <typename Done>
bool waitUntil(Done done, int timeoutMs = 5000) {
  if (done()) return true;
  const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
  QTimer look;
  look.start(5);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // As QTest's wait does: objects let go with deleteLater() go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

}  // namespace tavelin::testing
