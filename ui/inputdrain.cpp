// The drain as an event filter, which input acts, and the wait cursor; knowing which input was
// given during a run is the platform's (inputdrain_<platform>.cpp).
#include "inputdrain.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

InputDrain::InputDrain(QObject *parent) : QObject(parent), watch_(platformWatch()) {}

InputDrain::~InputDrain()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputDrain::runBegins()
{
    watch_->runBegins();
}

void InputDrain::dropInputGivenUntilNow()
{
    watch_->dropInputGivenUntilNow();
}

bool InputDrain::eventFilter(QObject *watched, QEvent *event)
{
    if (!watch_->drops(event))
        return QObject::eventFilter(watched, event);
    event->accept(); // an accepted ShortcutOverride keeps the key from any shortcut
    return true;
}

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
