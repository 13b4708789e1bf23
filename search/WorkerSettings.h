#pragma once

#include <chrono>

#include "search/Frame.h"
#include "search/WalkOrder.h"

namespace sorvane {

// How a run spreads its disk work over threads. The window and the headless tool take the
// defaults; tests choose.
struct WorkerSettings {
  // Worker threads that list folders and read files ahead of the walk; 0 means
  // DefaultWorkerThreads(). With 1 the whole run stays on the calling thread.
  unsigned threads = 0;
  // How long the calling thread waits for a worker's answer before it pumps events: one frame.
  std::chrono::milliseconds frame = kFrame;
  // Looks at one folder; tests put a changing file system here.
  FolderVisitor visitFolder = VisitFolder;
};

// The number of worker threads a run starts for the settings: at least 1, at most
// kMaxWorkerThreads, which bounds what the workers' read buffers cost.
inline constexpr unsigned kMaxWorkerThreads = 32;
unsigned WorkerThreadCount(const WorkerSettings& settings);

// The workers a run starts unless told: the hardware threads but the two that the planner and
// the calling thread keep busy, at least 2 and at most 8.
unsigned DefaultWorkerThreads();

}  // namespace sorvane
