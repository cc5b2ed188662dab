#include "raster/cpu/worker_pool.h"

#include <algorithm>
#include <chrono>

namespace velmoor::raster {

namespace {

// Each worker that takes a run wakes at most this many more, and so does
// the caller: the n-th level of wakes runs in parallel.
constexpr size_t kWakesPerArrival = 2;

// After its own run a caller polls this long for the workers' runs to return
// before it sleeps: they took their last parts just before it, so they
// usually end within one part's time, and a sleeping caller would take tens
// of microseconds to be woken.
constexpr std::chrono::microseconds kPollingBeforeSleeping{100};

}  // namespace

void WorkerPool::Run(HelperWork work, void* context, uint32_t helpers) noexcept {
  Request request{work, context};
  Worker* toWake[kWakesPerArrival];
  size_t waking = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_ && helpers > 0) {
      AddWorkers(helpers);
      request.unclaimed = static_cast<uint32_t>(std::min<size_t>(helpers, workers_.size()));
      if (request.unclaimed > 0) Enqueue(request);
      waking = ChooseWorkersToWake(kWakesPerArrival, toWake);
    }
  }
  Wake(toWake, waking);
  work(context);
  WaitForRuns(request);
}

void WorkerPool::WaitForRuns(Request& request) noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Runs not taken by now would find nothing left to do.
    Dequeue(request);
  }
  const auto until = std::chrono::steady_clock::now() + kPollingBeforeSleeping;
  do {
    for (int poll = 0; poll < 64; ++poll) {
      if (request.running.load(std::memory_order_acquire) == 0) return;
      std::this_thread::yield();
    }
  } while (std::chrono::steady_clock::now() < until);
  std::unique_lock<std::mutex> lock(mutex_);
  runFinished_.wait(lock, [&] { return request.running.load(std::memory_order_acquire) == 0; });
}

void WorkerPool::Stop() noexcept {
  std::vector<std::unique_ptr<Worker>> leaving;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    leaving.swap(workers_);
    Wake(sleeping_.data(), sleeping_.size());
    sleeping_.clear();
  }
  for (const std::unique_ptr<Worker>& worker : leaving) worker->thread.join();
}

uint32_t WorkerPool::WorkerCount() noexcept {
  const std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint32_t>(workers_.size());
}

size_t WorkerPool::ChooseWorkersToWake(size_t most, Worker** chosen) noexcept {
  const size_t needed = unclaimedRuns_ > wokenNotArrived_ ? unclaimedRuns_ - wokenNotArrived_ : 0;
  const size_t count = std::min({most, needed, sleeping_.size()});
  for (size_t i = 0; i < count; ++i) {
    chosen[i] = sleeping_.back();
    sleeping_.pop_back();
  }
  wokenNotArrived_ += count;
  return count;
}

void WorkerPool::Wake(Worker** chosen, size_t count) noexcept {
  for (size_t i = 0; i < count; ++i) {
    {
      const std::lock_guard<std::mutex> lock(chosen[i]->mutex);
      chosen[i]->woken = true;
    }
    chosen[i]->wake.notify_one();
  }
}

void WorkerPool::AddWorkers(size_t wanted) noexcept {
  // A thread that cannot be made (no memory, or the system's limit) leaves
  // the pool as it is: the callers' own runs do the work.
  try {
    if (workers_.capacity() < wanted) workers_.reserve(wanted);
    if (sleeping_.capacity() < wanted) sleeping_.reserve(wanted);
    while (workers_.size() < wanted) {
      auto worker = std::make_unique<Worker>();
      Worker& self = *worker;
      worker->thread = std::thread([this, &self] { WorkerLoop(self); });
      workers_.push_back(std::move(worker));
      ++wokenNotArrived_;  // a new worker looks at the queue first
    }
  } catch (...) {
  }
}

void WorkerPool::Enqueue(Request& request) noexcept {
  Request** end = &queue_;
  while (*end != nullptr) end = &(*end)->next;
  *end = &request;
  request.next = nullptr;
  request.queued = true;
  unclaimedRuns_ += request.unclaimed;
}

void WorkerPool::Dequeue(Request& request) noexcept {
  if (!request.queued) return;
  for (Request** at = &queue_; *at != nullptr; at = &(*at)->next) {
    if (*at == &request) {
      *at = request.next;
      break;
    }
  }
  request.queued = false;
  unclaimedRuns_ -= request.unclaimed;
  request.unclaimed = 0;
}

void WorkerPool::WorkerLoop(Worker& self) noexcept {
  std::unique_lock<std::mutex> lock(mutex_);
  --wokenNotArrived_;
  for (;;) {
    if (stopping_) return;
    if (queue_ == nullptr) {
      sleeping_.push_back(&self);  // has room: reserved for every worker
      lock.unlock();
      {
        std::unique_lock<std::mutex> sleep(self.mutex);
        self.wake.wait(sleep, [&self] { return self.woken; });
        self.woken = false;
      }
      lock.lock();
      if (!stopping_) --wokenNotArrived_;
      continue;
    }
    Request& request = *queue_;
    request.running.fetch_add(1, std::memory_order_relaxed);
    --request.unclaimed;
    --unclaimedRuns_;
    if (request.unclaimed == 0) Dequeue(request);
    Worker* toWake[kWakesPerArrival];
    const size_t waking = ChooseWorkersToWake(kWakesPerArrival, toWake);
    lock.unlock();
    Wake(toWake, waking);
    request.work(request.context);
    lock.lock();
    // The request may be gone as soon as its count reaches 0.
    if (request.running.fetch_sub(1, std::memory_order_release) == 1) runFinished_.notify_all();
  }
}

}  // namespace velmoor::raster
