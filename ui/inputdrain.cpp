// The wait cursor; dropping the input given meanwhile is the platform's
// (inputdrain_<platform>.cpp).
#include "inputdrain.h"

#include <QCursor>
#include <QGuiApplication>

void WaitCursor::begin()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::end()
{
    QGuiApplication::restoreOverrideCursor();
    drain_.dropInputGivenUntilNow();
}
