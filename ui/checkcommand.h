// The check of handed-in files from a terminal, without a window (see `tavelin2_P --help`):
//   tavelin2_P --check abgaben/*.asm --page N --numbers A,B [--numbers ...] [--steps N]
//              [--csv TABELLE.csv]
// runs each file's own version on each set of numbers and prints its results beside the
// high-level values: for one file set by set, for several one line per file and the count. The
// statuses are commandline/arguments.h's: 0 all agree, 1 some differ, 2 wrong arguments or the
// table not written, 3 some file cannot be checked.
#pragma once

#include <QString>
#include <QStringList>

#include "commandline/arguments.h"

struct CheckReport {
    int status = tavelin::commandLine::badCommand;
    QString out; // the results, for standard output
    QString err; // what went wrong, for standard error
};

// `arguments` without the program's name.
CheckReport runCheck(const QStringList &arguments);
CheckReport runCheck(const tavelin::commandLine::Check &check);
