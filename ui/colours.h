// Colours worked out from the palette: two mixed, and how far two stand apart. The focus ring, the
// marks in the boxes and the muted lines of earlier clicks are all made this way.
#pragma once

#include <QColor>

namespace colours
{

// The contrast ratio of two colours, 1 to 21, as the accessibility guidelines (WCAG 2) define it.
double contrast(const QColor &a, const QColor &b);

// `colour` moved towards `with` by `share` (0: itself, 1: `with`).
QColor mixed(const QColor &colour, const QColor &with, double share);

// `text` moved towards `background` as far as it can go while it still stands out from it by
// `least` : 1: a quieter text that stays readable.
QColor muted(const QColor &text, const QColor &background, double least);

} // namespace colours
