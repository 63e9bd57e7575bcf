// The application the benchmarks that need Qt's fonts or widgets share: a QApplication on the
// offscreen platform, which needs no display, with the widget style the program chooses. It is
// kept to the end of the process, as in a program.
#pragma once

#include <QApplication>

#include "programstart.h"

namespace bench
{

inline void needsApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 3;
    static const char *argv[] = {"tavelin_bench", "-platform", "offscreen", nullptr};
    chooseWidgetStyle();
    new QApplication(argc, const_cast<char **>(argv));
}

} // namespace bench
