#pragma once

class QElapsedTimer;
class QSignalSpy;
class QWidget;

// What a start-up benchmark reads of its own process, the same way for the editor and its anchor.
namespace tavelin::bench {

// Seconds since this process started, from the kernel's own record of its start.
double secondsSinceProcessStart();

// The process's resident memory in KiB, or -1 when it cannot be read.
long residentKiB();

// Waits for the window to be shown, then idles three seconds and prints when it was shown and the
// memory then resident. False, said on stderr, when it was never shown.
bool reportShownAndIdle(QWidget& window);

// Waits for the first page's load (`loaded` spies on the view's loadFinished), then idles three
// seconds and prints how long after `clock` started it loaded and the memory then resident. False,
// said on stderr, when it did not load.
bool reportFirstLoadAndIdle(QSignalSpy& loaded, const QElapsedTimer& clock);

}  // namespace tavelin::bench
