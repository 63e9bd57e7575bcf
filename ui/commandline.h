// What the program does when its command line asks for a task instead of the window (see
// commandline/arguments.h): help, its version, the check of handed-in files or a worksheet, with no
// window and no display needed.
#pragma once

// Whether the arguments ask for one of those tasks rather than the window.
bool commandLineAsksForTask(int argc, const char *const *argv);

// Carries out the task and returns the program's exit status (commandline/arguments.h): a mistake
// in the arguments gives one German line on standard error and status 2, and no file is written.
int runCommandLine(int argc, const char *const *argv);
