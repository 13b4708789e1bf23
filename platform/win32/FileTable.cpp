#include "platform/FileTable.h"

namespace platform {

// A process's handles are the process's, whichever thread opened them.
void UsePrivateFileTable() {}

}  // namespace platform
