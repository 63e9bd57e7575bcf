// Mixing colours and measuring their contrast.
#include "colours.h"

#include <algorithm>
#include <cmath>

namespace
{

// Channels are made linear before they are weighted, since stored values do not grow evenly with
// light. Black gives 0 and white 1.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

namespace colours
{

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter. White and black give
    // 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixed(const QColor &colour, const QColor &with, double share)
{
    // From 100 to 200 with share 0.25 gives 125. Alpha is not carried over.
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(colour.red(), with.red()), channel(colour.green(), with.green()),
                  channel(colour.blue(), with.blue()));
}

QColor muted(const QColor &text, const QColor &background, double least)
{
    // In small steps towards the background; the last that still stands out enough.
    constexpr int steps = 50;
    QColor quiet = text;
    // Stops short of the background itself. If even the first step falls below the limit, the
    // text's colour comes back unchanged.
    for (int step = 1; step < steps; ++step) {
        const QColor next = mixed(text, background, double(step) / steps);
        if (contrast(next, background) < least)
            break;
        quiet = next;
    }
    return quiet;
}

} // namespace colours
