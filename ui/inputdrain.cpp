// The wait cursor, and dropping the input given while a long run blocked the window.
#include "inputdrain.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputEvent>

namespace
{

// Moving the mouse changes nothing; these act.
bool acts(QEvent::Type type)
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

} // namespace

InputDrain::InputDrain(QObject *parent) : QObject(parent)
{
    clock_.start();
}

InputDrain::~InputDrain()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputDrain::dropInputGivenUntilNow()
{
    if (windowSystemAhead_)
        dropUntil_ = quint64(clock_.elapsed() + *windowSystemAhead_);
}

bool InputDrain::eventFilter(QObject *watched, QEvent *event)
{
    if (!event->isInputEvent())
        return QObject::eventFilter(watched, event);
    const quint64 given = static_cast<QInputEvent *>(event)->timestamp();
    if (given == 0) // made up by the program itself, not given by the user
        return QObject::eventFilter(watched, event);
    if (dropUntil_ && given <= *dropUntil_) {
        if (!acts(event->type()))
            return QObject::eventFilter(watched, event);
        event->accept(); // an accepted ShortcutOverride keeps the key from any shortcut
        return true;
    }
    // The window system delivers input in order: once newer input arrives, the old is through.
    dropUntil_.reset();
    windowSystemAhead_ = qint64(given) - clock_.elapsed();
    return QObject::eventFilter(watched, event);
}

void WaitCursor::begin()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::end()
{
    QGuiApplication::restoreOverrideCursor();
    drain_.dropInputGivenUntilNow();
}
