// The focus ring's colour, width and drawing.
#include "focusring.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace
{

constexpr double wanted = 3.0; // what a control's outline needs to be seen (WCAG 2, 1.4.11)

double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

QColor mixed(const QColor &colour, const QColor &with, double share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(colour.red(), with.red()), channel(colour.green(), with.green()),
                  channel(colour.blue(), with.blue()));
}

double leastContrast(const QColor &colour, const QList<QColor> &around)
{
    double least = 21.0;
    for (const QColor &other : around)
        least = std::min(least, focusring::contrast(colour, other));
    return least;
}

} // namespace

namespace focusring
{

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor colour(const QColor &highlight, const QList<QColor> &around)
{
    // Shades in small steps towards black and towards white: the first that is enough keeps
    // most of the highlight's colour. Where none is, the one that stands out best.
    constexpr int steps = 20;
    QColor best = highlight;
    for (int step = 0; step <= steps; ++step) {
        for (const QColor &towards : {QColor(Qt::black), QColor(Qt::white)}) {
            const QColor shade = mixed(highlight, towards, double(step) / steps);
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
