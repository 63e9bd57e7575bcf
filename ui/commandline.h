// What the program does when its command line asks for a worksheet instead of the window: it
// writes the sheet to a file, with no window and no display needed.
#pragma once

// Whether the arguments ask for a worksheet (see demos/worksheetcommand.h) instead of the window.
bool commandLineAsksForWorksheet(int argc, const char *const *argv);

// Writes the worksheet the arguments ask for and returns the program's exit status: 0 when it is
// written, and nothing printed; else 2, after one German line on standard error, and no file.
int runWorksheetCommand(int argc, const char *const *argv);
