#include "platform/FileTable.h"

#include <sched.h>

// ThreadSanitizer keeps one record for each descriptor number in the whole process: with
// tables of their own, two threads' files of the same number would look like one file closed
// in a race.
#if defined(__SANITIZE_THREAD__)
#define SORVANE_ONE_FILE_TABLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SORVANE_ONE_FILE_TABLE 1
#endif
#endif

namespace platform {

void UsePrivateFileTable() {
#ifndef SORVANE_ONE_FILE_TABLE
  // Refused (a sandbox that forbids it): the shared table only costs time.
  (void)unshare(CLONE_FILES);
#endif
}

}  // namespace platform
