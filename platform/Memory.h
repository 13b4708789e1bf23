#pragma once

namespace platform {

// Has the allocator keep the large blocks a run frees for the blocks it allocates next, rather
// than hand them back to the system and take them again: a deep tree's paths are as long as
// a megabyte, and with threads each round trip costs page faults and the other processors'
// address caches. What a run holds stays bounded by its own limits. Once per process is
// enough; calling it again does nothing more. Where the allocator keeps them anyway, nothing.
void KeepFreedBlocks();

}  // namespace platform
