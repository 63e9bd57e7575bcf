// Scaling the window's widgets from the geometry and fonts they had when the zoom first met them.
#include "zoom.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>
#include <utility>

#include "scaledcontainer.h"

namespace zoom
{

int stepFrom(int percent, int by)
{
    const auto at = std::find(std::begin(steps), std::end(steps), percent);
    if (at == std::end(steps)) { // between two steps, or below the first after fitting
        const auto above = std::upper_bound(std::begin(steps), std::end(steps), percent);
        if (by > 0)
            return above == std::end(steps) ? steps[std::size(steps) - 1] : *above;
        return above == std::begin(steps) ? percent : stepFrom(*std::prev(above), by + 1);
    }
    const auto index = std::distance(std::begin(steps), at) + by;
    return steps[std::clamp<std::ptrdiff_t>(index, 0, std::size(steps) - 1)];
}

int scaled(int length, int percent)
{
    return qRound(length * percent / 100.0);
}

QSize scaled(const QSize &size, int percent)
{
    return {scaled(size.width(), percent), scaled(size.height(), percent)};
}

QRect scaled(const QRect &rect, int percent)
{
    const QPoint topLeft(scaled(rect.left(), percent), scaled(rect.top(), percent));
    const QPoint end(scaled(rect.left() + rect.width(), percent),
                     scaled(rect.top() + rect.height(), percent));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

bool fits(const QSize &layout, const QSize &frame, int percent, const QSize &available)
{
    const QSize outer = scaled(layout, percent) + frame;
    return outer.width() <= available.width() && outer.height() <= available.height();
}

int fitting(const QSize &layout, const QSize &frame, const QSize &available)
{
    for (int percent = mostFitting; percent > leastFitting; --percent) {
        if (fits(layout, frame, percent, available))
            return percent;
    }
    return leastFitting;
}

QPoint placed(const QRect &frame, const QRect &available)
{
    // Pushed back from the right and bottom edges first, so that a window larger than the area
    // ends at its left and top.
    const auto along = [](int at, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(at, areaStart + areaLength - length));
    };
    return {along(frame.x(), frame.width(), available.x(), available.width()),
            along(frame.y(), frame.height(), available.y(), available.height())};
}

} // namespace zoom

namespace
{

// Where a widget's stored geometry and font are kept: on the widget itself, so that they go
// with it.
constexpr char baseGeometry[] = "zoomBaseGeometry";
constexpr char baseFont[] = "zoomBaseFont";
constexpr char seen[] = "zoomSeen";

bool inLayout(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && inLayout(item->layout(), widget)))
            return true;
    }
    return false;
}

// A scaled container (the page control) places its children, a layout the widgets in it.
bool placedByItsParent(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return dynamic_cast<const ScaledContainer *>(parent) ||
           (parent->layout() && inLayout(parent->layout(), widget));
}

// Controls made of inner widgets that they place themselves, and containers that look after
// their insides: their insides are left to them.
bool placesItsInsides(const QWidget *widget)
{
    const auto *container = dynamic_cast<const ScaledContainer *>(widget);
    return (container && container->keepsItsInsides()) ||
           qobject_cast<const QAbstractScrollArea *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QTabWidget *>(widget) ||
           qobject_cast<const QSplitter *>(widget);
}

// The form and every widget within it, parents before their children; dialogs and other windows
// that belong to it are left out.
void collect(QWidget *widget, QList<QWidget *> &widgets)
{
    widgets << widget;
    if (placesItsInsides(widget))
        return;
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow())
            collect(childWidget, widgets);
    }
}

// A widget's geometry and font at 100 %, kept the first time the zoom meets it, before anything
// has been scaled. A font the widget inherits is not its own: it follows its parent's.
void remember(QWidget *widget)
{
    if (widget->property(seen).toBool())
        return;
    widget->setProperty(seen, true);
    if (widget->testAttribute(Qt::WA_SetFont))
        widget->setProperty(baseFont, widget->font());
    if (!widget->isWindow() && !placedByItsParent(widget))
        widget->setProperty(baseGeometry, widget->geometry());
}

QFont scaledFont(QFont font, int percent)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(zoom::scaled(font.pixelSize(), percent));
    else
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    return font;
}

} // namespace

QFont zoom::baseFont(const QWidget *widget)
{
    const QVariant font = widget->property(::baseFont);
    return font.isValid() ? font.value<QFont>() : widget->font();
}

Zoom::Zoom(QWidget *form, QPoint storedPosition)
    : QObject(form), form_(form), toolTipFont_(QToolTip::font()), anchor_(storedPosition),
      storedSize_(form->size())
{
    // Shrunk by hand, the window would hide the page's fields and Start button.
    form_->setMinimumSize(storedSize_);
    // Each widget's place at 100 %, before anything moves it: a window maximised before its first
    // zoom centres its pages anew.
    QList<QWidget *> widgets;
    collect(form_, widgets);
    for (QWidget *widget : std::as_const(widgets))
        remember(widget);
    place(availableArea());
    form_->installEventFilter(this);
}

Zoom::~Zoom()
{
    // Tooltips are the application's; the next window starts at 100 %.
    if (percent_ != 100)
        QToolTip::setFont(toolTipFont_);
}

int Zoom::percent() const
{
    return percent_;
}

bool Zoom::zoomTo(int percent, const QRect &available)
{
    const QSize frame = form_->frameGeometry().size() - form_->size();
    if (percent > percent_ && !zoom::fits(storedSize_, frame, percent, available.size()))
        return false;
    if (percent != percent_) {
        percent_ = percent;
        scaleWidgets();
        emit zoomed(percent_);
    }
    place(available);
    return true;
}

void Zoom::place(const QRect &available)
{
    if (form_->isVisible() && form_->pos() != lastPlaced_)
        anchor_ = form_->pos();
    lastPlaced_ = zoom::placed(QRect(anchor_, form_->frameGeometry().size()), available);
    form_->move(lastPlaced_);
}

void Zoom::zoomReset()
{
    zoomTo(100, availableArea());
}

void Zoom::zoomToFit()
{
    const bool maximised = form_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const int taken =
        zoomToFit(maximised ? QRect(QPoint(), form_->size()) : availableArea(), maximised);
    tell((maximised ? QString::fromUtf8("An das Fenster angepasst: %1 %.")
                    : QString::fromUtf8("An den Bildschirm angepasst: %1 %."))
             .arg(taken));
}

int Zoom::zoomToFit(const QRect &available, bool maximised)
{
    const QSize frame = maximised ? QSize() : form_->frameGeometry().size() - form_->size();
    const int percent = zoom::fitting(storedSize_, frame, available.size());
    if (percent != percent_) {
        percent_ = percent;
        scaleWidgets();
        emit zoomed(percent_);
    }
    if (!maximised)
        place(available);
    return percent_;
}

// Started where even 100 % does not fit (a small screen, or a large QT_SCALE_FACTOR): the largest
// zoom that fits, below 100 %, said once.
void Zoom::startWithinTheScreen()
{
    const QSize frame = form_->frameGeometry().size() - form_->size();
    const QRect available = availableArea();
    if (filling_ || zoom::fits(storedSize_, frame, percent_, available.size()))
        return;
    const int taken = zoomToFit(available, false);
    startNote_ = QString::fromUtf8("Bei 100 % passt das Fenster nicht auf diesen Bildschirm. Es "
                                   "ist deshalb auf %1 % verkleinert.")
                     .arg(taken);
    tell(startNote_);
}

// The wheel turns over whichever widget is under the mouse, fields and boxes included: the zoom
// watches the whole application's input.
bool Zoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form_) {
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            QTimer::singleShot(0, this, &Zoom::startWithinTheScreen); // once it has its frame
        } else if (event->type() == QEvent::WindowActivate && !startNote_.isEmpty()) {
            // Activating the window closes tooltips: the note on the start is said again.
            const QString note = std::exchange(startNote_, QString());
            QTimer::singleShot(0, this, [this, note] { tell(note); });
        } else if (event->type() == QEvent::WindowStateChange) {
            // Maximised, the window takes the largest zoom that fits it at once; restored, the
            // zoom it had before.
            const bool filling =
                form_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
            if (filling && !filling_) {
                beforeMaximised_ = percent_;
                filling_ = true;
            } else if (!filling && filling_) {
                filling_ = false;
                QTimer::singleShot(0, this, [this] { zoomTo(beforeMaximised_, availableArea()); });
            }
        } else if (event->type() == QEvent::Resize && filling_) {
            QTimer::singleShot(0, this, [this] {
                if (filling_)
                    zoomToFit(QRect(QPoint(), form_->size()), true);
            });
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget || widget->window() != form_)
        return QObject::eventFilter(watched, event);
    // A mouse wheel turns 120 at a notch; a touchpad sends smaller turns that add up.
    constexpr int notch = 120;
    wheelAngle_ += wheel->angleDelta().y();
    const int steps = wheelAngle_ / notch;
    wheelAngle_ -= steps * notch;
    if (steps != 0)
        zoomBy(steps);
    return true;
}

void Zoom::zoomBy(int by)
{
    const int next = zoom::stepFrom(percent_, by);
    if (next == percent_)
        tell(by > 0 ? QString::fromUtf8("Größer als %1 % geht nicht.").arg(percent_)
                    : QString::fromUtf8("Kleiner als %1 % geht nicht.").arg(percent_));
    else if (!zoomTo(next, availableArea()))
        tell(QString::fromUtf8("Größer geht auf diesem Bildschirm nicht (%1 %).").arg(percent_));
}

void Zoom::tell(const QString &why) const
{
    // Beside the pointer when it is on the window (Ctrl with the wheel), else at the window's
    // top edge; gone after a few seconds, or with the next click or change of focus.
    constexpr int shownFor = 4000; // milliseconds
    QPoint at = QCursor::pos();
    if (!form_->frameGeometry().contains(at))
        at = form_->mapToGlobal(QPoint(form_->width() / 3, 0));
    QToolTip::showText(at, why, form_, {}, shownFor);
}

void Zoom::scaleWidgets()
{
    QList<QWidget *> widgets;
    collect(form_, widgets);
    for (QWidget *widget : std::as_const(widgets))
        remember(widget);
    // The window first: its children are placed within it.
    form_->setMinimumSize(zoom::scaled(storedSize_, percent_));
    if (!filling_) // a maximised window keeps its size
        form_->resize(zoom::scaled(storedSize_, percent_));
    // Qt gives the font to the tooltips shown from now on. One on show no longer sits where it
    // pointed, and goes.
    QToolTip::setFont(scaledFont(toolTipFont_, percent_));
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel"))
            window->close();
    }
    for (QWidget *widget : std::as_const(widgets)) {
        if (auto *container = dynamic_cast<ScaledContainer *>(widget))
            container->setScale(percent_ / 100.0);
        const QVariant font = widget->property(baseFont);
        if (font.isValid())
            widget->setFont(scaledFont(font.value<QFont>(), percent_));
        const QVariant geometry = widget->property(baseGeometry);
        if (geometry.isValid())
            widget->setGeometry(zoom::scaled(geometry.toRect(), percent_));
    }
}

QRect Zoom::availableArea() const
{
    return form_->screen()->availableGeometry();
}
