#pragma once

#include <chrono>

namespace sorvane {

// One frame of a run's display. A window handles its events at most once a frame, since
// repainting is what a pump costs; the walk pumps at least once a frame while it lists what it
// does not search, and the calling thread waits for the workers a frame at a time, so a stop
// or a close is seen within a frame whatever the tree.
inline constexpr std::chrono::milliseconds kFrame{15};

}  // namespace sorvane
