// Zoom for projectors: the stored layout multiplied in fixed steps, fonts included, and the
// window kept on the screen's available area.
#pragma once

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace zoom
{

// The steps, in per cent of the stored layout.
inline constexpr int steps[] = {100, 125, 150, 175, 200, 250, 300};
// Fitting the layout to a window or screen takes any whole percentage in this range.
inline constexpr int leastFitting = 75;
inline constexpr int mostFitting = 300;

// The step `by` steps away from `percent`: from a percentage between two steps, the next step
// in that direction; no further than the first or last step.
int stepFrom(int percent, int by);

// A length, point or rectangle of the stored layout at `percent`. A rectangle's edges are
// scaled, so that controls that touch at 100 % still touch.
int scaled(int length, int percent);
QSize scaled(const QSize &size, int percent);
QRect scaled(const QRect &rect, int percent);

// Whether a window whose client area is `layout` at 100 %, with a frame adding `frame`, fits on
// `available` at `percent`.
bool fits(const QSize &layout, const QSize &frame, int percent, const QSize &available);

// The largest whole percentage from leastFitting to mostFitting at which the layout and frame fit
// `available`; leastFitting where none does.
int fitting(const QSize &layout, const QSize &frame, const QSize &available);

// Where a window with the outer rectangle `frame` goes on `available`: where it is when it fits,
// else moved the least distance that makes it fit, to the area's left or top edge where it is
// wider or taller than the area.
QPoint placed(const QRect &frame, const QRect &available);

// The font `widget` had before the zoom first scaled it: its own font at 100 %.
QFont baseFont(const QWidget *widget);

} // namespace zoom

// Steps in and out, back to 100 %, and Ctrl with the mouse wheel on the window (the keys are
// bound by the form, from the key map; the wheel reaches the zoom as an application-wide event
// filter, which the form installs). Every widget of the window is scaled, those added after the
// form was built too: each keeps the geometry and font it had when the zoom first met it, and
// the zoom multiplies that. A widget placed by a layout or by its parent control keeps only its
// font scaled. Tooltips grow with the window, and the window is never smaller than its layout
// at the zoom. A key or wheel step that is not taken says why, in a tooltip. Nothing is stored
// between runs.
class Zoom : public QObject
{
    Q_OBJECT

public:
    // Places the window at `storedPosition`, moved onto the screen's available area if need be.
    Zoom(QWidget *form, QPoint storedPosition);
    ~Zoom() override;

    int percent() const;

    // One step larger or smaller, or back to 100 %, on the screen the window is on.
    void zoomIn() { zoomBy(1); }
    void zoomOut() { zoomBy(-1); }
    void zoomReset();
    // "An Fenster anpassen": the largest zoom at which the whole layout fits the window when it
    // is maximised, else the screen; says which it took.
    void zoomToFit();
    // The same for a window whose client area may take `client` (maximised) or whose frame may
    // take `available` (else). Returns the percentage taken.
    int zoomToFit(const QRect &available, bool maximised);

    // Scales the window to `percent` and places it on `available`; a step that makes the window
    // larger is not taken when the window would not fit there. Returns whether it was taken.
    bool zoomTo(int percent, const QRect &available);

    // At the stored position, or where the user last put the window, moved onto `available` if
    // need be: a zoom step that had to move the window is undone by the step back.
    void place(const QRect &available);

signals:
    // After a step has been taken.
    void zoomed(int percent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoomBy(int by);
    void scaleWidgets();
    void startWithinTheScreen();
    void tell(const QString &why) const;
    QRect availableArea() const;

    QWidget *form_;
    QFont toolTipFont_; // at 100 %
    QPoint anchor_;     // the stored position until the user moves the window
    QSize storedSize_;
    QPoint lastPlaced_;
    int percent_ = 100;
    int beforeMaximised_ = 0; // the zoom to go back to when the window is no longer maximised
    bool filling_ = false;    // maximised or full screen: the window keeps its size
    bool shown_ = false;
    QString startNote_;  // said once at the start, again when the window is first activated
    int wheelAngle_ = 0; // eighths of a degree turned with Ctrl held, not yet a whole step
};
