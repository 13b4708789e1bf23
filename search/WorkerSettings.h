#pragma once

#include <chrono>
#include <cstddef>

#include "search/Frame.h"
#include "search/WalkOrder.h"

namespace sorvane {

// How far a threaded run may get ahead of the view's thread, so that it costs bounded memory
// whatever the tree: the listings made before the walk reaches them, with the answers of their
// files, which are read as soon as they are listed; the listings handed out to be made, in the
// walk's order, which cost a path each; and the bytes of all their paths and names and
// answers. Whatever the bounds, the listing the walk waits for is made.
struct ReadAheadLimits {
  std::size_t listings = 1024;
  std::size_t handedOut = 8192;
  std::size_t listedBytes = std::size_t{16} << 20;
  // A worker opens a few of a folder's files at a time, which saves the workers' queue a lock
  // for each and lets the disk fetch them together (at most kMaxFilesPerJob).
  std::size_t filesPerJob = 8;
  // A job of several files that has read this long is reading large ones: it hands each file
  // left to a worker of its own, so that they are read side by side.
  std::chrono::microseconds longFileJob{2000};
};
inline constexpr std::size_t kMaxFilesPerJob = 8;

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
  ReadAheadLimits limits = {};
  // How long the end of a run waits for its threads to end; a thread still busy then (a read
  // stuck in the system) ends on its own later, and what it finds is dropped.
  std::chrono::milliseconds endWait{50};
};

// The number of worker threads a run starts for the settings: at least 1, at most
// kMaxWorkerThreads, which bounds what the workers' read buffers cost.
inline constexpr unsigned kMaxWorkerThreads = 32;
unsigned WorkerThreadCount(const WorkerSettings& settings);

// The workers a run starts unless told: one for each processor the process may run on, at
// least 2 and at most 12; 1 (no workers) when the process may run on one processor only.
unsigned DefaultWorkerThreads();

}  // namespace sorvane
