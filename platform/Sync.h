#pragma once

#include <chrono>
#include <mutex>

#ifndef _WIN32
#include <condition_variable>
#endif

// The lock and the condition variable that a run's threads hand work over with. On Windows they
// are the system's own slim reader/writer lock and condition variable: mingw's std::mutex and
// std::condition_variable go through winpthreads, whose condition variables have lost
// wake-ups. Elsewhere they are the standard ones.
namespace platform {

#ifdef _WIN32

class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock();
  void unlock();
  bool try_lock();

 private:
  friend class ConditionVariable;
  void* lock_ = nullptr;  // an SRWLOCK: one pointer, unlocked while zero
};

class ConditionVariable {
 public:
  ConditionVariable() = default;
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  void notify_one();
  void notify_all();

  template <typename Predicate>
  void wait(std::unique_lock<Mutex>& lock, Predicate ready) {
    while (!ready())
      WaitAtMost(lock, kForever);
  }

  // As std::condition_variable's: false when the time ran out with ready() still false.
  template <typename Rep, typename Period, typename Predicate>
  bool wait_for(std::unique_lock<Mutex>& lock, std::chrono::duration<Rep, Period> wait,
                Predicate ready) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!ready()) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= left.zero())
        return ready();
      WaitAtMost(lock, std::chrono::ceil<std::chrono::milliseconds>(left));
    }
    return true;
  }

 private:
  static constexpr std::chrono::milliseconds kForever{-1};
  // One wait, which may also end early or for no reason, as the system's may.
  void WaitAtMost(std::unique_lock<Mutex>& lock, std::chrono::milliseconds wait);

  void* condition_ = nullptr;  // a CONDITION_VARIABLE: one pointer, zero when made
};

#else

using Mutex = std::mutex;
using ConditionVariable = std::condition_variable;

#endif

}  // namespace platform
