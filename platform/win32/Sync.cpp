#include "platform/Sync.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "the system's lock and condition variable are one pointer each");

PSRWLOCK Srw(void*& lock) {
  return reinterpret_cast<PSRWLOCK>(&lock);
}

}  // namespace

void Mutex::lock() {
  AcquireSRWLockExclusive(Srw(lock_));
}

void Mutex::unlock() {
  ReleaseSRWLockExclusive(Srw(lock_));
}

bool Mutex::try_lock() {
  return TryAcquireSRWLockExclusive(Srw(lock_)) != 0;
}

void ConditionVariable::notify_one() {
  WakeConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&condition_));
}

void ConditionVariable::notify_all() {
  WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&condition_));
}

void ConditionVariable::WaitAtMost(std::unique_lock<Mutex>& lock, std::chrono::milliseconds wait) {
  constexpr auto kLongest = std::chrono::milliseconds(std::numeric_limits<DWORD>::max() - 1);
  const DWORD milliseconds =
      wait < wait.zero() ? INFINITE : static_cast<DWORD>(std::min(wait, kLongest).count());
  SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&condition_),
                            Srw(lock.mutex()->lock_), milliseconds, 0);
}

}  // namespace platform
