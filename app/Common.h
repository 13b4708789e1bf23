#pragma once

// The program's start: switches on the visual styles, shows the main window and runs until
// the window is closed. Returns the program's exit status.
int Main(int argc, char** argv);
