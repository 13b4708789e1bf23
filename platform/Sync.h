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

// A lock that tries a moment before it sleeps: a run's threads hold their locks for a few
// instructions at a time, so a thread that finds one taken mostly gets it sooner than the
// system could put it to sleep and wake it again (a threaded search of a warm tree of many
// small folders takes about a sixth less time). The condition variable takes this lock.
class Mutex : public std::mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() {
    for (int i = 0; i < kSpins; ++i) {
      if (try_lock())
        return;
      Pause();
    }
    std::mutex::lock();
  }

 private:
  static constexpr int kSpins = 1000;
  // Tells the processor the thread is waiting, which spares the other thread of its core.
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }
};

class ConditionVariable {
 public:
  void notify_one() { condition_.notify_one(); }
  void notify_all() { condition_.notify_all(); }

  template <typename Predicate>
  void wait(std::unique_lock<Mutex>& lock, Predicate ready) {
    Adopted adopted(lock);
    condition_.wait(adopted.lock, ready);
  }
  template <typename Rep, typename Period, typename Predicate>
  bool wait_for(std::unique_lock<Mutex>& lock, std::chrono::duration<Rep, Period> wait,
                Predicate ready) {
    Adopted adopted(lock);
    return condition_.wait_for(adopted.lock, wait, ready);
  }

 private:
  // The caller's lock as the standard condition variable takes it, handed back as it was.
  struct Adopted {
    explicit Adopted(std::unique_lock<Mutex>& held) : lock(*held.mutex(), std::adopt_lock) {}
    ~Adopted() { lock.release(); }
    std::unique_lock<std::mutex> lock;
  };
  std::condition_variable condition_;
};

#endif

}  // namespace platform
