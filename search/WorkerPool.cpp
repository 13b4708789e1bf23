#include "search/WorkerPool.h"

#include <system_error>
#include <utility>

#include "platform/FileTable.h"

namespace sorvane {

WorkerPool::WorkerPool(unsigned threads, const std::shared_ptr<void>& keepAlive) {
  threads_.reserve(threads);
  sleepers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      {
        const std::lock_guard lock(mutex_);
        ++running_;
      }
      Sleeper& sleeper = *sleepers_.emplace_back(std::make_unique<Sleeper>());
      threads_.emplace_back([this, &sleeper, keepAlive] { Work(sleeper); });
    } catch (const std::system_error&) {
      const std::lock_guard lock(mutex_);
      --running_;
      break;  // the system gives no more threads; the run makes do with those it has
    }
  }
}

WorkerPool::~WorkerPool() {
  Cancel();
  for (std::thread& thread : threads_) {
    if (thread.joinable())
      thread.join();
  }
}

void WorkerPool::SubmitAll(std::vector<Job> jobs, bool urgent) {
  if (jobs.empty())
    return;
  Sleeper* next = nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (cancelled_)
      return;
    std::deque<Job>& queue = urgent ? urgent_ : normal_;
    for (Job& job : jobs)
      queue.push_back(std::move(job));
    next = TakeIdle();
  }
  if (next)
    next->wake.notify_one();
}

WorkerPool::Sleeper* WorkerPool::TakeIdle() {
  if (idle_.empty())
    return nullptr;
  Sleeper* const next = idle_.back();
  idle_.pop_back();
  next->woken = true;
  return next;
}

void WorkerPool::Cancel() {
  std::deque<Job> dropped, droppedUrgent;  // destroyed outside the lock
  std::vector<Sleeper*> idle;
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    dropped.swap(normal_);
    droppedUrgent.swap(urgent_);
    for (Sleeper* sleeper : idle_)
      sleeper->woken = true;
    idle.swap(idle_);
  }
  for (Sleeper* sleeper : idle)
    sleeper->wake.notify_one();
}

bool WorkerPool::WaitUntilEnded(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, timeout, [this] { return running_ == 0; });
}

void WorkerPool::JoinOrDetach() {
  const bool allEnded = WaitUntilEnded(std::chrono::milliseconds(0));
  for (std::thread& thread : threads_) {
    if (!thread.joinable())
      continue;
    if (allEnded)
      thread.join();
    else
      thread.detach();
  }
}

void WorkerPool::Work(Sleeper& me) {
  platform::UsePrivateFileTable();
  WorkerBuffers buffers;
  for (;;) {
    Job job;
    Sleeper* next = nullptr;
    {
      std::unique_lock lock(mutex_);
      while (!cancelled_ && urgent_.empty() && normal_.empty()) {
        me.woken = false;
        idle_.push_back(&me);
        me.wake.wait(lock, [&me] { return me.woken; });
      }
      if (cancelled_) {
        --running_;
        ended_.notify_all();
        return;
      }
      if (!urgent_.empty()) {
        job = std::move(urgent_.back());
        urgent_.pop_back();
      } else {
        job = std::move(normal_.front());
        normal_.pop_front();
      }
      if (!urgent_.empty() || !normal_.empty())
        next = TakeIdle();
    }
    if (next)
      next->wake.notify_one();  // waking costs a system call; a worker pays it, not the submitter
    job(buffers);
  }
}

}  // namespace sorvane
