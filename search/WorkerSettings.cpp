#include "search/WorkerSettings.h"

#include <algorithm>
#include <thread>

namespace sorvane {

namespace {

// Two, so that even on a small machine one file's disk wait overlaps another's. Beyond 12 a
// warm search gets slower, not faster: the workers wait on the kernel's lock of the process's
// open files and on waking one another. On 15 hardware threads, 55,010 files in the page
// cache: 11 workers 108 ms, 12 106 ms, 13 128 ms, 15 132-147 ms. A cold search wants the
// most workers (15: 1.03 s, 13: 1.11 s, 8: 1.22 s), but not as much as a warm one wants 12.
constexpr unsigned kFewestDefaultWorkers = 2;
constexpr unsigned kMostDefaultWorkers = 12;
constexpr unsigned kThreadsBesideWorkers = 2;  // the planner and the calling thread

}  // namespace

unsigned DefaultWorkerThreads() {
  const unsigned hardware = std::thread::hardware_concurrency();
  const unsigned spare = hardware > kThreadsBesideWorkers ? hardware - kThreadsBesideWorkers : 0;
  return std::clamp(spare, kFewestDefaultWorkers, kMostDefaultWorkers);
}

unsigned WorkerThreadCount(const WorkerSettings& settings) {
  const unsigned asked = settings.threads != 0 ? settings.threads : DefaultWorkerThreads();
  return std::clamp(asked, 1u, kMaxWorkerThreads);
}

}  // namespace sorvane
