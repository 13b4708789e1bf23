#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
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
// outlives the thread. Each thread also has a table of open files of its own
// (platform::UsePrivateFileTable): a job closes what it opens, and hands no open file to
// another thread.
// What each thread of a pool keeps for its jobs, so that they allocate nothing for each file:
// the buffer files are read into, and the path of the file being opened.
struct WorkerBuffers {
  std::vector<char> read;
  std::filesystem::path::string_type path;
};

class WorkerPool {
 public:
  using Job = std::function<void(WorkerBuffers& buffers)>;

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
  // One for each thread, which waits on its own while it is idle: a wake-up goes to the thread
  // chosen for it, and no two threads share a condition variable. With one shared by all,
  // glibc's has a signal wait for threads woken before to leave, so that with many idle
  // threads woken in quick turns the wakers themselves sleep, and a warm search on 12 threads
  // took almost three times as long as on 8.
  struct Sleeper {
    platform::ConditionVariable wake;
    bool woken = false;  // guarded by mutex_
  };

  void Work(Sleeper& me);
  // With mutex_ held: the idle thread to wake for jobs left, if any; the last to fall idle,
  // whose cache is warmest, while the others sleep on.
  Sleeper* TakeIdle();

  platform::Mutex mutex_;
  platform::ConditionVariable ended_;  // WaitUntilEnded waits here
  // Guarded by mutex_.
  std::deque<Job> urgent_;
  std::deque<Job> normal_;
  std::vector<Sleeper*> idle_;  // each waiting, not woken yet
  bool cancelled_ = false;
  std::size_t running_ = 0;  // threads that have not left Work yet
  // Made before their threads start; they live as long as the pool, which outlives its
  // threads' use of them, since each thread keeps what owns the pool alive.
  std::vector<std::unique_ptr<Sleeper>> sleepers_;
  // Only touched by the thread that owns the pool.
  std::vector<std::thread> threads_;
};

}  // namespace sorvane
