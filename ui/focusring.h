// The ring that shows where the keyboard focus is: its colour, its width at a zoom, and drawing
// it. The window's focus frame draws it on the focused control; a control that draws its own
// focus (the page tabs) draws the same ring.
#pragma once

#include <QColor>
#include <QList>

class QPainter;
class QRect;

namespace focusring
{

// The contrast ratio of two colours, 1 to 21, as the accessibility guidelines (WCAG 2) define it.
double contrast(const QColor &a, const QColor &b);

// The palette's highlight colour, or, where it does not stand out from every colour in `around`
// by 3 : 1, the nearest darker or lighter shade of it that does.
QColor colour(const QColor &highlight, const QList<QColor> &around);

// Two pixels at 100 %, growing with the zoom.
int width(int percent);

// The ring along the inside of `rect`, so that it covers nothing beside the control.
void draw(QPainter &painter, const QRect &rect, const QColor &colour, int width);

} // namespace focusring
