#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "search/Decoding.h"

namespace sorvane {

// The answer for one file handed to a worker.
struct FileJob {
  // Guarded by the mutex of the FileAnswersBoard that answers it.
  std::optional<Decoding> found;
  bool done = false;
};

// Where the workers leave the answers of their files and the view's thread waits for the one
// it needs next. A worker wakes the view's thread itself when it waits for that very answer.
class FileAnswersBoard {
 public:
  void Answer(FileJob& job, std::optional<Decoding> found) {
    const std::lock_guard lock(mutex_);
    job.found = found;
    job.done = true;
    if (awaited_ == &job)
      answered_.notify_one();
  }

  // The job's answer once it has one; nothing when `wait` passed first. Once ended, every
  // answer not given yet is nothing.
  std::optional<std::optional<Decoding>> Await(FileJob& job, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    awaited_ = &job;
    const bool answered = answered_.wait_for(lock, wait, [&] { return job.done || ended_; });
    awaited_ = nullptr;
    if (!answered)
      return std::nullopt;
    return job.done ? job.found : std::nullopt;
  }

  void End() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    answered_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable answered_;  // the view's thread waits here
  // Guarded by mutex_, as are the FileJobs' fields.
  const FileJob* awaited_ = nullptr;
  bool ended_ = false;
};

}  // namespace sorvane
