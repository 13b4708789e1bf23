#pragma once

// Switches on the system's visual styles for the common controls. Returns true unless the
// system call failed; a failure changes nothing else. Where the system has no such switch
// there is nothing to do and the answer is true.
bool EnableVisualStyles();
