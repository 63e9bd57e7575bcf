/*
 * Waiting events are handled before the yield to the browser, and the 40 ms count from the end of
 * a turn.
 */
#include "browserturn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <emscripten.h>

void browserTurn::give()
{
    static QElapsedTimer sinceLast;
    static bool giving = false;
    if (giving || (sinceLast.isValid() && sinceLast.elapsed() < 40))
        return;
    giving = true;
    QCoreApplication::processEvents();
    emscripten_sleep(0);
    giving = false;
    sinceLast.start();
}
