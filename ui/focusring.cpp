// The focus ring's colour, width and drawing.
#include "focusring.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

#include "colours.h"

namespace
{

constexpr double wanted = 3.0; // what a control's outline needs to be seen (WCAG 2, 1.4.11)

double leastContrast(const QColor &colour, const QList<QColor> &around)
{
    double least = 21.0;
    for (const QColor &other : around)
        least = std::min(least, colours::contrast(colour, other));
    return least;
}

} // namespace

namespace focusring
{

QColor colour(const QColor &highlight, const QList<QColor> &around)
{
    // Shades in small steps towards black and towards white: the first that is enough keeps
    // most of the highlight's colour. Where none is, the one that stands out best.
    constexpr int steps = 20;
    QColor best = highlight;
    for (int step = 0; step <= steps; ++step) {
        for (const QColor &towards : {QColor(Qt::black), QColor(Qt::white)}) {
            const QColor shade = colours::mixed(highlight, towards, double(step) / steps);
            if (leastContrast(shade, around) >= wanted)
                return shade;
            if (leastContrast(shade, around) > leastContrast(best, around))
                best = shade;
        }
    }
    return best;
}

int width(int percent)
{
    return std::max(2, qRound(2 * percent / 100.0));
}

void draw(QPainter &painter, const QRect &rect, const QColor &colour, int width)
{
    // Four bars rather than a stroked outline: whole pixels, without smoothing at any width.
    const int w = std::min({width, rect.width() / 2, rect.height() / 2});
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), colour);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), colour);
}

} // namespace focusring
