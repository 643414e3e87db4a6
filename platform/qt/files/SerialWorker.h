#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tavelin::platform {

// Runs tasks on a thread of its own, one after another in the order they were posted, so that
// slow file work never holds up the UI thread and a removal never overtakes the write before it.
class SerialWorker {
 public:
  SerialWorker();
  // Runs every task still queued, then stops: nothing asked for is silently left undone.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void post(std::function<void()> task);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything it uses exists
};

}  // namespace tavelin::platform
