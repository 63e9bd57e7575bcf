// The check of handed-in files from a terminal, without a window: `tavelin2_P --check FILE.asm
// --page N --numbers A,B [--numbers ...]` runs the own version in FILE on each set of numbers and
// prints its results beside the high-level values. Status 0: every result agrees; 1: some
// result differs; 2: the file does not assemble or a run stops with an error, or the arguments
// are wrong.
#pragma once

#include <QString>
#include <QStringList>

// Whether the command line asks for the check.
bool asksForCheck(const QStringList &arguments);

struct CheckReport {
    int status = 2;
    QString out; // the results, for standard output
    QString err; // what went wrong, for standard error
};

// `arguments` without the program's name.
CheckReport runCheck(const QStringList &arguments);
