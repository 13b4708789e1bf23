#include "search/WorkerSettings.h"

#include <algorithm>
#include <thread>

namespace sorvane {

unsigned WorkerThreadCount(const WorkerSettings& settings) {
  const unsigned asked =
      settings.threads != 0 ? settings.threads : std::thread::hardware_concurrency();
  return std::clamp(asked, 1u, kMaxWorkerThreads);
}

}  // namespace sorvane
