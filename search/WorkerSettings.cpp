#include "search/WorkerSettings.h"

#include <algorithm>

#include "platform/ProgramInfo.h"

namespace sorvane {

namespace {

// One worker a processor: the calling thread mostly waits on the workers, so it needs no
// processor of its own (on 4 processors, 4 workers search a warm tree in little more than half
// the time of 2). At least two, so that even on a small machine one file's disk wait overlaps
// another's. Beyond 12 a warm search gets slower (15 workers on 15 processors take 1.1 times as
// long as 12): the workers contend in the kernel for the folders and cached pages they share.
constexpr unsigned kFewestDefaultWorkers = 2;
constexpr unsigned kMostDefaultWorkers = 12;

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
