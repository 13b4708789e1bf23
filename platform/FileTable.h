#pragma once

namespace platform {

// Gives the calling thread a table of open files of its own, a copy of the process's as it is
// now. On Linux the threads of a process share one table, so each call on an open file takes
// a reference to it and each open and close takes the table's lock, which the threads then
// contend for; with a table of its own a thread pays neither. What the thread opens after
// this, no other thread can use, and what another thread closes meanwhile stays open in the
// copy until the thread ends: only for threads that close what they open and end with the
// run. Where the system has no such table, or refuses, nothing changes.
void UsePrivateFileTable();

}  // namespace platform
