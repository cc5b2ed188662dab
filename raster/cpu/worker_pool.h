// A set of threads kept between calls that run parts of the callers' work,
// with the callers working too. They sleep between calls and run nothing but
// what a caller hands them while it waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "raster/cpu/helper_threads.h"

namespace velmoor::raster {

class WorkerPool {
 public:
  WorkerPool() = default;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool() { Stop(); }

  // RunWithHelpers (helper_threads.h) with this pool's threads, made as
  // calls first ask for them. Any number of callers may run at once; each
  // gets the workers that are free, and its own run does the rest.
  void Run(HelperWork work, void* context, uint32_t helpers) noexcept;

  // Wakes every worker and waits until each has left; runs in progress end
  // first. Later calls run on their callers alone.
  void Stop() noexcept;

  uint32_t WorkerCount() noexcept;

 private:
  // One call's offer of runs, queued while some are not taken yet. It lives
  // on the caller's stack until every run a worker took has returned.
  struct Request {
    HelperWork work;
    void* context;
    uint32_t unclaimed = 0;            // offered runs no worker has taken
    std::atomic<uint32_t> running{0};  // taken runs that have not returned
    Request* next = nullptr;
    bool queued = false;
  };

  // Each worker sleeps on its own condition, so that waking several never
  // makes them queue for one lock as they wake.
  struct Worker {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
  };

  // Under mutex_: workers to wake for the queue's runs, at most `most`, so
  // that those already woken and these cover every run not taken. Wakes
  // spread out: each worker wakes two more as it takes a run, because
  // waking a sleeping thread costs the waker a system call.
  size_t ChooseWorkersToWake(size_t most, Worker** chosen) noexcept;
  static void Wake(Worker** chosen, size_t count) noexcept;

  void AddWorkers(size_t wanted) noexcept;  // under mutex_
  void Enqueue(Request& request) noexcept;  // under mutex_
  void Dequeue(Request& request) noexcept;  // under mutex_
  void WaitForRuns(Request& request) noexcept;
  void WorkerLoop(Worker& self) noexcept;

  std::mutex mutex_;
  std::condition_variable runFinished_;
  Request* queue_ = nullptr;  // oldest first: workers serve callers in turn
  size_t unclaimedRuns_ = 0;  // over the whole queue
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<Worker*> sleeping_;  // asleep and not yet woken, last to sleep on top
  size_t wokenNotArrived_ = 0;     // woken (or new) workers that have not yet looked at the queue
  bool stopping_ = false;
};

}  // namespace velmoor::raster
