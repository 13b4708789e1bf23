#include "search/WorkerSettings.h"

#include <algorithm>

#include "platform/ProgramInfo.h"

namespace sorvane {

namespace {

// Two, so that even on a small machine one file's disk wait overlaps another's. Beyond 8 a
// warm search gets no faster, and slower on a machine busy with other work: the workers wait
// on the kernel's lock of the process's open files and on waking one another, and a worker
// or the planner put off by the scheduler holds up the answers behind it. On a single
// processor the threads only take turns, so the run stays on the calling thread.
constexpr unsigned kFewestDefaultWorkers = 2;
constexpr unsigned kMostDefaultWorkers = 8;
constexpr unsigned kThreadsBesideWorkers = 2;  // the planner and the calling thread

}  // namespace

unsigned DefaultWorkerThreads() {
  const unsigned hardware = platform::UsableProcessorCount();
  if (hardware == 1)
    return 1;
  const unsigned spare = hardware > kThreadsBesideWorkers ? hardware - kThreadsBesideWorkers : 0;
  return std::clamp(spare, kFewestDefaultWorkers, kMostDefaultWorkers);
}

unsigned WorkerThreadCount(const WorkerSettings& settings) {
  const unsigned asked = settings.threads != 0 ? settings.threads : DefaultWorkerThreads();
  return std::clamp(asked, 1u, kMaxWorkerThreads);
}

}  // namespace sorvane
