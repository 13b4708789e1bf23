#include "platform/Memory.h"

namespace platform {

// The process heap keeps freed blocks for reuse by itself.
void KeepFreedBlocks() {}

}  // namespace platform
