// The ring on the focused control: a child of that control, on top of its insides.
#include "focusframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>

#include "focusring.h"

namespace
{

// The colour the control shows inside its border.
QColor insideOf(const QWidget *control)
{
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(control))
        control = area->viewport();
    return control->palette().color(control->backgroundRole());
}

// The colour around the control: that of the nearest ancestor that fills its background.
QColor around(const QWidget *control)
{
    const QWidget *widget = control->parentWidget();
    while (!widget->autoFillBackground() && !widget->isWindow())
        widget = widget->parentWidget();
    return widget->palette().color(widget->backgroundRole());
}

} // namespace

// A QFocusFrame for what it is: screen readers leave it out of the control's children, and the
// mouse goes through it. It places itself, on its control rather than around it.
class FocusRing : public QFocusFrame
{
public:
    explicit FocusRing(QWidget *control) : QFocusFrame(control)
    {
        control->installEventFilter(this);
    }

    void frame(QWidget *control, int width)
    {
        width_ = width;
        if (parentWidget() != control) {
            parentWidget()->removeEventFilter(this);
            setParent(control);
            control->installEventFilter(this);
        }
        fit();
        raise();
        show();
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            fit();
        return QFocusFrame::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const QWidget *control = parentWidget();
        const QColor highlight = control->palette().color(QPalette::Active, QPalette::Highlight);
        QPainter painter(this);
        focusring::draw(painter, rect(),
                        focusring::colour(highlight, {insideOf(control), around(control)}), width_);
    }

private:
    void fit()
    {
        const QRect inside = parentWidget()->rect();
        setGeometry(inside);
        // Only the ring covers the control, so that its insides repaint without the ring.
        setMask(QRegion(inside) - QRegion(inside.adjusted(width_, width_, -width_, -width_)));
    }

    int width_ = 2;
};

FocusFrame::FocusFrame(QWidget *window, const QList<QWidget *> &drawingTheirOwn)
    : QObject(window), window_(window), drawingTheirOwn_(drawingTheirOwn)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { follow(now); });
    follow(QApplication::focusWidget());
}

void FocusFrame::setZoom(int percent)
{
    percent_ = percent;
    follow(QApplication::focusWidget());
}

void FocusFrame::follow(QWidget *focused)
{
    const bool framed = focused && focused != window_ && focused->window() == window_ &&
                        !drawingTheirOwn_.contains(focused);
    if (!framed) {
        if (ring_)
            ring_->hide();
        return;
    }
    if (!ring_)
        ring_ = new FocusRing(focused);
    ring_->frame(focused, focusring::width(percent_));
}
