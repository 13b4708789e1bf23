#include "search/WorkerPool.h"

#include <system_error>
#include <utility>

namespace sorvane {

WorkerPool::WorkerPool(unsigned threads, const std::shared_ptr<void>& keepAlive) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      {
        const std::lock_guard lock(mutex_);
        ++running_;
      }
      threads_.emplace_back([this, keepAlive] { Work(); });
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
  {
    const std::lock_guard lock(mutex_);
    if (cancelled_)
      return;
    std::deque<Job>& queue = urgent ? urgent_ : normal_;
    for (Job& job : jobs)
      queue.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::Cancel() {
  std::deque<Job> dropped, droppedUrgent;  // destroyed outside the lock
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    dropped.swap(normal_);
    droppedUrgent.swap(urgent_);
  }
  wake_.notify_all();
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

void WorkerPool::Work() {
  std::vector<char> readBuffer;
  for (;;) {
    Job job;
    bool more = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return cancelled_ || !urgent_.empty() || !normal_.empty(); });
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
      more = !urgent_.empty() || !normal_.empty();
    }
    if (more)
      wake_.notify_one();  // waking costs a system call; a worker pays it, not the one submitting
    job(readBuffer);
  }
}

}  // namespace sorvane
