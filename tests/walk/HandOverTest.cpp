// The hand-overs between a threaded run's threads: each wait must be ended by the other side's
// push, take, answer or cancel alone. A lost wake-up shows as a thread that never returns,
// which the watch below turns into a failure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "search/BoundedQueue.h"
#include "search/FileAnswersBoard.h"
#include "search/WorkerPool.h"

namespace sorvane {

namespace {

using namespace std::chrono_literals;

constexpr auto kForever = std::chrono::hours(1);
constexpr auto kLongEnough = 10s;

using Queue = BoundedQueue<int>;

// Runs what waits on a thread of its own, lets the other side act once it surely waits, and
// tells whether the wait then ended.
template <typename Waits, typename Acts>
bool EndsAfter(Waits waits, Acts acts) {
  auto waiting = std::async(std::launch::async, waits);
  std::this_thread::sleep_for(20ms);
  acts();
  const bool ended = waiting.wait_for(kLongEnough) == std::future_status::ready;
  if (!ended)
    std::abort();  // the waiting thread cannot be joined: a hang is all that is left
  return ended;
}

TEST(BoundedQueue, APushWakesTheTaker) {
  Queue queue({4, 4});
  std::deque<int> taken;
  EXPECT_TRUE(EndsAfter([&] { return queue.TakeAll(taken, kForever); },
                        [&] { EXPECT_TRUE(queue.Push(7, 1)); }));
  EXPECT_EQ(taken, std::deque<int>{7});
}

TEST(BoundedQueue, ATakeWakesThePusherOfAFullQueue) {
  Queue queue({2, 100});
  ASSERT_TRUE(queue.Push(1, 1));
  ASSERT_TRUE(queue.Push(2, 1));
  std::deque<int> taken;
  EXPECT_TRUE(EndsAfter([&] { return queue.Push(3, 1); }, [&] { queue.TakeAll(taken, kForever); }));
  queue.TakeAll(taken, kForever);
  EXPECT_EQ(taken, (std::deque<int>{1, 2, 3}));
}

TEST(BoundedQueue, CostBoundsWhatIsHeldButAnItemAlonePasses) {
  Queue queue({100, 10});
  EXPECT_TRUE(queue.Push(1, 50)) << "into an empty queue, whatever it costs";
  std::deque<int> taken;
  EXPECT_TRUE(EndsAfter([&] { return queue.Push(2, 1); }, [&] { queue.TakeAll(taken, kForever); }));
}

TEST(BoundedQueue, CloseEndsTheTakerOnceEmpty) {
  Queue queue({4, 4});
  ASSERT_TRUE(queue.Push(1, 1));
  queue.Close();
  std::deque<int> taken;
  EXPECT_EQ(queue.TakeAll(taken, kForever), Queue::Taken::Some);
  EXPECT_TRUE(
      EndsAfter([&] { EXPECT_EQ(queue.TakeAll(taken, kForever), Queue::Taken::Ended); }, [] {}));
  Queue waiting({4, 4});
  EXPECT_TRUE(EndsAfter([&] { EXPECT_EQ(waiting.TakeAll(taken, kForever), Queue::Taken::Ended); },
                        [&] { waiting.Close(); }));
}

TEST(BoundedQueue, CancelEndsEveryWaitAndDropsWhatIsQueued) {
  Queue queue({1, 1});
  ASSERT_TRUE(queue.Push(1, 1));
  EXPECT_TRUE(EndsAfter([&] { EXPECT_FALSE(queue.Push(2, 1)); }, [&] { queue.Cancel(); }));
  std::deque<int> taken;
  EXPECT_EQ(queue.TakeAll(taken, kForever), Queue::Taken::Ended);
  EXPECT_TRUE(taken.empty());
  Queue empty({1, 1});
  EXPECT_TRUE(EndsAfter([&] { EXPECT_EQ(empty.TakeAll(taken, kForever), Queue::Taken::Ended); },
                        [&] { empty.Cancel(); }));
}

TEST(BoundedQueue, ATakeThatTimesOutSaysSo) {
  Queue queue({1, 1});
  std::deque<int> taken;
  EXPECT_EQ(queue.TakeAll(taken, 1ms), Queue::Taken::TimedOut);
}

TEST(FileAnswersBoard, AnAnswerOrTheEndWakesItsWait) {
  FileAnswersBoard board;
  FileJob job;
  std::optional<std::optional<FileMatch>> answer;
  const FileMatch utf8{Decoding::Utf8, false};
  EXPECT_TRUE(
      EndsAfter([&] { answer = board.Await(job, kForever); }, [&] { board.Answer(job, utf8); }));
  EXPECT_EQ(answer, std::optional<std::optional<FileMatch>>(utf8));
  const std::optional<std::optional<FileMatch>> nothingFound{std::in_place};
  FileJob never;
  EXPECT_TRUE(EndsAfter([&] { answer = board.Await(never, kForever); }, [&] { board.End(); }));
  EXPECT_EQ(answer, nothingFound);
  EXPECT_EQ(board.Await(never, 1ms), nothingFound);
}

// Jobs that each wait until all of them run: the one thread a submit wakes must wake the
// others, each idle on its own, and none may be woken for a job another took. Done twice, so
// that threads that fell idle after the first round are woken again.
TEST(WorkerPool, JobsSubmittedTogetherRunSideBySide) {
  constexpr unsigned kThreads = 4;
  WorkerPool pool(kThreads, nullptr);
  ASSERT_EQ(pool.Size(), kThreads);
  for (int round = 0; round < 2; ++round) {
    std::atomic<unsigned> started{0};
    std::atomic<unsigned> metAll{0};
    std::promise<void> allDone;
    std::vector<WorkerPool::Job> jobs;
    for (unsigned i = 0; i < kThreads; ++i) {
      jobs.emplace_back([&](WorkerBuffers&) {
        ++started;
        const auto giveUp = std::chrono::steady_clock::now() + kLongEnough;
        while (started < kThreads && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::yield();
        if (started == kThreads && ++metAll == kThreads)
          allDone.set_value();
      });
    }
    pool.SubmitAll(std::move(jobs), round == 1);
    ASSERT_EQ(allDone.get_future().wait_for(2 * kLongEnough), std::future_status::ready)
        << "round " << round << ": " << started << " of " << kThreads << " jobs ran";
    std::this_thread::sleep_for(20ms);  // every thread idle again
  }
}

TEST(WorkerPool, CancelEndsIdleThreadsAndDropsWaitingJobs) {
  WorkerPool pool(3, nullptr);
  std::this_thread::sleep_for(20ms);  // every thread idle
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0};
  std::vector<WorkerPool::Job> jobs;
  for (int i = 0; i < 3; ++i)
    jobs.emplace_back([&, released](WorkerBuffers&) {
      ++ran;
      released.wait();
    });
  for (int i = 0; i < 5; ++i)
    jobs.emplace_back([&](WorkerBuffers&) { ran += 100; });
  pool.SubmitAll(std::move(jobs), false);
  while (ran < 3)
    std::this_thread::yield();
  pool.Cancel();
  release.set_value();
  EXPECT_TRUE(pool.WaitUntilEnded(kLongEnough));
  EXPECT_EQ(ran, 3) << "jobs not started when cancelled are dropped";

  WorkerPool idle(3, nullptr);
  std::this_thread::sleep_for(20ms);
  idle.Cancel();
  EXPECT_TRUE(idle.WaitUntilEnded(kLongEnough));
}

}  // namespace

}  // namespace sorvane
