// The wait cursor, and which input acts; dropping the input given meanwhile is the platform's
// (inputdrain_<platform>.cpp).
#include "inputdrain.h"

#include <QCursor>
#include <QGuiApplication>

bool InputDrain::acts(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: // a key's first stop, before it can trigger a shortcut
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

void WaitCursor::begin()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    drain_.runBegins();
}

void WaitCursor::end()
{
    QGuiApplication::restoreOverrideCursor();
    drain_.dropInputGivenUntilNow();
}
