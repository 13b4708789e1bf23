#include "platform/FileTable.h"

#include <sched.h>

namespace platform {

void UsePrivateFileTable() {
  // Refused (a sandbox that forbids it): the shared table only costs time.
  (void)unshare(CLONE_FILES);
}

}  // namespace platform
