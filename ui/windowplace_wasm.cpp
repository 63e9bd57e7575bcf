/*
 * Waits for a window's Show event, moves its frame from there and passes the event on; full-screen
 * windows and child widgets are left alone.
 */
#include "windowplace.h"

#include <algorithm>

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace
{

void centre(QWidget *window)
{
    const QRect page = window->screen()->availableGeometry();
    // The parent may be a control inside a window, so its top-level window is taken.
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : page;
    QRect placed = window->frameGeometry();
    placed.moveCenter(over.center());
    // Limited after centring: a 500 wide frame on a 400 wide page from 0 lands at -50, then moves
    // to 0 and overhangs the right.
    placed.moveLeft(std::max(placed.left(), page.left()));
    placed.moveTop(std::max(placed.top(), page.top()));
    window->move(placed.topLeft());
}

} // namespace

bool WindowPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow() && !(window->windowState() & Qt::WindowFullScreen))
            centre(window);
    }
    return QObject::eventFilter(watched, event);
}
