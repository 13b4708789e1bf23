#pragma once

// Paths of any length for the POSIX file-system code: the system refuses paths of PATH_MAX
// bytes or more, so a long one is opened piece by piece. Used by platform/posix only.

#include <sys/stat.h>

#include <string>

namespace platform::posix {

// open() for a path of any length, retried when a signal interrupts it. A long path is opened
// in pieces shorter than PATH_MAX, each cut at a '/' and opened relative to the folder the
// previous one reached; one that lies below the folder the thread's last long path
// reached, a moment ago, is opened from there. Returns a descriptor, or -1 with errno set
// (ENAMETOOLONG when one name alone is too long).
int OpenLongPath(const std::string& path, int flags);

// stat() for a path of any length, following links; false with errno set on failure.
bool StatLongPath(const std::string& path, struct stat& info);

}  // namespace platform::posix
