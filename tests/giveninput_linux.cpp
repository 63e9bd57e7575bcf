// Linux: X11 and Wayland stamp each input event, and Qt's events carry the stamp. The input is
// posted as Qt events with stamps on a clock of the test's own; the program learns that clock
// from the first input it is given.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "giveninput.h"

namespace giveninput
{
namespace
{

quint64 now = 50'000'000;

} // namespace

void start(QWidget &window)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), window.mapToGlobal(QPointF(1, 1)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    move.setTimestamp(now);
    QCoreApplication::sendEvent(&window, &move);
}

void click(QWidget *target)
{
    const QPointF at = QRectF(target->rect()).center();
    for (auto kind : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        auto *event = new QMouseEvent(
            kind, at, target->mapToGlobal(at), Qt::LeftButton,
            kind == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event->setTimestamp(now);
        QCoreApplication::postEvent(target, event);
    }
}

void key(QWidget *target, char letter)
{
    auto *event = new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                                QString(QChar(letter)));
    event->setTimestamp(now);
    QCoreApplication::postEvent(target, event);
}

void zoomWheel(QWidget *target)
{
    const QPointF at = QRectF(target->rect()).center();
    auto *event = new QWheelEvent(at, target->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    event->setTimestamp(now);
    QCoreApplication::postEvent(target, event);
}

void later()
{
    now += 3'600'000;
}

} // namespace giveninput
