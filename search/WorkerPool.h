#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Sync.h"

namespace sorvane {

// A fixed number of threads that run jobs, urgent jobs first and the last submitted of them
// first, then the others in the order submitted. Jobs must not throw. Cancel drops the jobs not
// yet started; the threads end once their running jobs return (jobs that must end early watch a
// cancel flag of their own). Each thread owns a buffer that its jobs use for reading, made when
// the thread starts and freed by it before it ends, so no per-thread storage of the system's
// outlives the thread.
class WorkerPool {
 public:
  using Job = std::function<void(std::vector<char>& readBuffer)>;

  // Starts up to `threads` threads; fewer when the system refuses more (see Size). Each thread
  // holds keepAlive until it ends, so that what its jobs use outlives a detached thread.
  WorkerPool(unsigned threads, const std::shared_ptr<void>& keepAlive);
  ~WorkerPool();  // cancels and joins the threads not detached
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  std::size_t Size() const { return threads_.size(); }
  // Submits the jobs in their order, waking one thread: each thread that takes a job wakes
  // another while jobs are left, so the caller does not pay a wake-up for each.
  void SubmitAll(std::vector<Job> jobs, bool urgent);
  void Cancel();
  // Waits at most `timeout` for every thread to end after Cancel; true once they all have.
  bool WaitUntilEnded(std::chrono::milliseconds timeout);
  // Joins the threads once they have all ended, else lets them run on to their end alone.
  void JoinOrDetach();

 private:
  void Work();

  platform::Mutex mutex_;
  platform::ConditionVariable wake_;   // idle threads wait here for jobs
  platform::ConditionVariable ended_;  // WaitUntilEnded waits here
  // Guarded by mutex_.
  std::deque<Job> urgent_;
  std::deque<Job> normal_;
  bool cancelled_ = false;
  std::size_t running_ = 0;  // threads that have not left Work yet
  // Only touched by the thread that owns the pool.
  std::vector<std::thread> threads_;
};

}  // namespace sorvane
