// Following the parent's resizes.
#include "keepcentred.h"

#include <QEvent>
#include <QWidget>

// The centre is kept as a fraction of the designed size, so that size must not be zero. QRectF
// keeps the half pixel: x 10 and width 25 give 22.5, and 0.225 in a parent 100 wide.
KeepCentred::KeepCentred(QWidget *child, QSize designedParentSize)
    : QObject(child), child_(child),
      relativeCentre_(QRectF(child->geometry()).center().x() / designedParentSize.width(),
                      QRectF(child->geometry()).center().y() / designedParentSize.height())
{
    child->parentWidget()->installEventFilter(this);
}

bool KeepCentred::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == child_->parentWidget())
        recentre();
    return QObject::eventFilter(watched, event);
}

void KeepCentred::recentre()
{
    const QSize parent = child_->parentWidget()->size();
    const QPointF centre(relativeCentre_.x() * parent.width(),
                         relativeCentre_.y() * parent.height());
    const QSizeF half = QSizeF(child_->size()) / 2;
    // Rounding comes last and never feeds back into the fraction, so repeated resizes do not make
    // the child drift.
    child_->move(qRound(centre.x() - half.width()), qRound(centre.y() - half.height()));
}
