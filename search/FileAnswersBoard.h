#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

#include "platform/Sync.h"
#include "search/FileMatch.h"

namespace sorvane {

// The answer for one file handed to a worker.
struct FileJob {
  std::optional<FileMatch> found;  // written once, before done is set
  unsigned long error = 0;         // the reader's, written once, before done is set
  std::atomic<bool> done{false};
};

// Where the workers leave the answers of their files and the view's thread waits for the one
// it needs next. A file's answer is given and read without a lock; the lock is taken only to
// wake the view's thread when it waits for that very answer. The view's thread waits for a
// later answer along with the one it needs, since it will need those in between next: a worker
// wakes it once for many answers, not for each.
class FileAnswersBoard {
 public:
  void Answer(FileJob& job, std::optional<FileMatch> found, unsigned long error = 0) {
    job.found = found;
    job.error = error;
    // Both sides store, then load what the other stores, all in one order: either the view's
    // thread sees the answer before it waits, or the worker sees that it is awaited and wakes
    // it once it has the lock, which the view's thread holds until it waits. The wake comes
    // after the lock is let go, so that the view's thread does not wake only to wait for it.
    job.done.store(true, std::memory_order_seq_cst);
    if (awaited_.load(std::memory_order_seq_cst) == &job) {
      { const std::lock_guard waiting(mutex_); }
      answered_.notify_one();
    }
  }

  // The job's answer once it and `later` have theirs; nothing when `wait` passed first. Once
  // ended, every answer not given yet is nothing. Files are mostly answered in the order handed
  // out, but not always (the workers run side by side, and a job that reads long hands its
  // files on): once the later one has its answer, the wait goes on for the job itself.
  std::optional<std::optional<FileMatch>> Await(const FileJob& job, const FileJob& later,
                                                std::chrono::milliseconds wait) {
    if (job.done.load(std::memory_order_acquire))
      return job.found;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::unique_lock lock(mutex_);
    for (;;) {
      const FileJob& next = later.done.load(std::memory_order_seq_cst) ? job : later;
      awaited_.store(&next, std::memory_order_seq_cst);
      const auto left = std::max(deadline - std::chrono::steady_clock::now(),
                                 std::chrono::steady_clock::duration::zero());
      const bool answered = answered_.wait_for(
          lock, left, [&] { return next.done.load(std::memory_order_seq_cst) || ended_; });
      if (!answered || ended_ || job.done.load(std::memory_order_seq_cst))
        break;
    }
    awaited_.store(nullptr, std::memory_order_relaxed);
    if (job.done)
      return job.found;
    if (ended_)
      return std::optional<FileMatch>();
    return std::nullopt;
  }
  std::optional<std::optional<FileMatch>> Await(const FileJob& job,
                                                std::chrono::milliseconds wait) {
    return Await(job, job, wait);
  }

  void End() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    answered_.notify_all();
  }

 private:
  platform::Mutex mutex_;
  platform::ConditionVariable answered_;          // the view's thread waits here
  std::atomic<const FileJob*> awaited_{nullptr};  // written by the view's thread alone
  bool ended_ = false;                            // guarded by mutex_
};

}  // namespace sorvane
