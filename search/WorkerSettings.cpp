#include "search/WorkerSettings.h"

#include <algorithm>

#include "platform/ProgramInfo.h"

namespace sorvane {

namespace {

// One worker a processor: the planner and the calling thread mostly wait on the workers, so
// they need no processors of their own (on 4 processors, 4 workers search a warm tree in
// little more than half the time of 2). At least two, so that even on a small machine one
// file's disk wait overlaps another's. Beyond 8 a warm search gets no faster, and slower on a
// machine busy with other work: the workers wait on the kernel's lock of the process's open
// files and on waking one another, and a worker or the planner put off by the scheduler holds
// up the answers behind it. On a single processor the threads only take turns, so the run
// stays on the calling thread.
constexpr unsigned kFewestDefaultWorkers = 2;
constexpr unsigned kMostDefaultWorkers = 8;

}  // namespace

unsigned DefaultWorkerThreads() {
  const unsigned processors = platform::UsableProcessorCount();
  if (processors == 1)
    return 1;
  return std::clamp(processors, kFewestDefaultWorkers, kMostDefaultWorkers);
}

unsigned WorkerThreadCount(const WorkerSettings& settings) {
  const unsigned asked = settings.threads != 0 ? settings.threads : DefaultWorkerThreads();
  return std::clamp(asked, 1u, kMaxWorkerThreads);
}

}  // namespace sorvane
