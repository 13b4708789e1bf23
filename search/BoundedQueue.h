#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/Sync.h"

namespace sorvane {

// The hand-over between two threads of a run: items pushed on one side, taken on the other in
// the order pushed. It holds at most `items` items and a total `cost` (in whatever unit its
// pusher counts, such as files or bytes); a push waits while the queue is full, except into an
// empty queue, which takes an item of any cost so that nothing is too large to pass. Every push
// and take wakes the other side itself when it waits, so no caller can forget to. Cancel ends
// every wait at once, on both sides, and drops what is queued.
template <typename T>
class BoundedQueue {
 public:
  struct Limits {
    std::size_t items;
    std::size_t cost;
    // A waiting taker is woken once this many items are queued, or sooner by Hurry or Close,
    // so that it wakes once for a batch of small items rather than for each.
    std::size_t wakeAt = 1;
  };
  enum class Taken { Some, TimedOut, Ended };

  explicit BoundedQueue(Limits limits) : limits_(limits) {}
  BoundedQueue(const BoundedQueue&) = delete;
  BoundedQueue& operator=(const BoundedQueue&) = delete;

  // Queues the item once there is room; false, the item dropped, once the queue is cancelled
  // or closed. beforeWaiting runs, without the lock, before a push waits for room: a pusher
  // that holds back work the taker may need hands it over there.
  template <typename BeforeWaiting>
  bool Push(T item, std::size_t cost, BeforeWaiting beforeWaiting) {
    std::unique_lock lock(mutex_);
    if (!ended_ && !HasRoomFor(cost)) {
      lock.unlock();
      beforeWaiting();
      lock.lock();
    }
    // Room comes only from the taker: it is woken for what is queued, however little.
    if (!ended_ && !HasRoomFor(cost) && takerWaits_)
      filled_.notify_one();
    ++pushersWaiting_;
    room_.wait(lock, [&] { return ended_ || HasRoomFor(cost); });
    --pushersWaiting_;
    if (ended_)
      return false;
    items_.push_back({std::move(item), cost});
    cost_ += cost;
    const bool wake = takerWaits_ && items_.size() >= limits_.wakeAt;
    // Woken after the lock is let go, the taker does not wait for it at once.
    lock.unlock();
    if (wake)
      filled_.notify_one();
    return true;
  }

  // Wakes a waiting taker for what is queued: the pusher is about to wait for something else.
  void Hurry() {
    const std::lock_guard lock(mutex_);
    if (takerWaits_ && !items_.empty())
      filled_.notify_one();
  }
  bool Push(T item, std::size_t cost) {
    return Push(std::move(item), cost, [] {});
  }

  // Whether an item of this cost would be queued now, without waiting. Only for the one pusher
  // of the moment: room then only grows until it pushes.
  bool HasRoomNow(std::size_t cost) {
    const std::lock_guard lock(mutex_);
    return !ended_ && HasRoomFor(cost);
  }

  // Moves everything queued to the end of out, waiting at most `wait` for something to come.
  // Ended once the queue is cancelled, or closed with nothing left in it.
  Taken TakeAll(std::deque<T>& out, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    takerWaits_ = true;
    const bool ready = filled_.wait_for(lock, wait, [&] { return ended_ || !items_.empty(); });
    takerWaits_ = false;
    if (cancelled_ || (ended_ && items_.empty()))
      return Taken::Ended;
    if (!ready)
      return Taken::TimedOut;
    for (Entry& entry : items_)
      out.push_back(std::move(entry.item));
    items_.clear();
    cost_ = 0;
    if (pushersWaiting_ != 0)
      room_.notify_all();
    return Taken::Some;
  }

  // No more items come, said by the pushing side: the taker gets what is queued, then Ended.
  void Close() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    filled_.notify_all();
  }

  void Cancel() {
    std::deque<Entry> dropped;  // destroyed outside the lock
    const std::lock_guard lock(mutex_);
    ended_ = cancelled_ = true;
    dropped.swap(items_);
    cost_ = 0;
    filled_.notify_all();
    room_.notify_all();
  }

 private:
  struct Entry {
    T item;
    std::size_t cost;
  };

  bool HasRoomFor(std::size_t cost) const {
    return items_.empty() || (items_.size() < limits_.items && cost_ + cost <= limits_.cost);
  }

  const Limits limits_;
  platform::Mutex mutex_;
  platform::ConditionVariable room_;    // pushers wait here
  platform::ConditionVariable filled_;  // the taker waits here
  // All guarded by mutex_.
  std::deque<Entry> items_;
  std::size_t cost_ = 0;
  std::size_t pushersWaiting_ = 0;
  bool takerWaits_ = false;
  bool ended_ = false;  // closed or cancelled
  bool cancelled_ = false;
};

}  // namespace sorvane
