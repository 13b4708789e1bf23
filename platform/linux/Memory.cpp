#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void KeepFreedBlocks() {
  // glibc maps blocks above the threshold on their own and trims each heap's free top above
  // the other. Both thresholds adapt upwards only after a block is freed, and not per thread:
  // fixed here, a block of up to 32 MiB comes from the heap, which keeps 64 MiB free before it
  // gives any back.
  constexpr int kMapAbove = 32 << 20;
  constexpr int kTrimAbove = 64 << 20;
  (void)mallopt(M_MMAP_THRESHOLD, kMapAbove);
  (void)mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}

}  // namespace platform
