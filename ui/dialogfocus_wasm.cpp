// Giving the keys back to a closed window's own window, once the browser's turn is over.
#include "dialogfocus.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

bool DialogFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto *closed = static_cast<QWidget *>(watched);
        if (closed->isWindow() && closed->parentWidget()) {
            const QPointer<QWidget> back = closed->parentWidget()->window();
            QTimer::singleShot(0, back, [back] {
                if (back && back->isVisible())
                    back->activateWindow();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
