// Where the keyboard focus is, always to be seen: a ring in the palette's highlight colour along
// the inside of whichever control of the window has the focus, so that it covers no neighbour
// and is never cut off by one. Controls that draw the ring themselves (the page tabs) are left
// to do so.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class FocusRing;
class QWidget;

class FocusFrame : public QObject
{
public:
    // Follows the focus within `window` from now on.
    FocusFrame(QWidget *window, const QList<QWidget *> &drawingTheirOwn);

    // The ring grows with the zoom, as the controls do, and is fitted again to its control (the
    // zoom sets the size of every child it finds, the ring's too).
    void setZoom(int percent);

private:
    void follow(QWidget *focused);

    QWidget *window_;
    QList<QWidget *> drawingTheirOwn_;
    QPointer<FocusRing> ring_; // goes with the control it was last on, if that goes
    int percent_ = 100;
};
