// An icon engine over the rendered PNGs that decodes an image the first time it is drawn.
#include "windowicon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace
{

constexpr std::array sizes{16, 32, 64, 128};

class RenderedIconEngine : public QIconEngine
{
public:
    QIconEngine *clone() const override { return new RenderedIconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> available;
        for (int size : sizes)
            available << QSize(size, size);
        return available;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Never larger than asked for, nor than the largest rendered size.
        const int side = qMin(qMin(size.width(), size.height()), sizes.back());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Read as PNG straight away: left to guess, the reader would load every image format
        // plug-in to ask it first.
        QImageReader reader(QStringLiteral(":/icons/de.tavelin.Tavelin2-%1.png").arg(nearest(size)),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QPixmap image = QPixmap::fromImage(reader.read());
        const QSize wanted = actualSize(size, mode, state);
        return image.size() == wanted
                   ? image
                   : image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    // The smallest rendered size at least as large as asked for, else the largest.
    static int nearest(const QSize &size)
    {
        const int side = qMin(size.width(), size.height());
        for (int rendered : sizes) {
            if (rendered >= side)
                return rendered;
        }
        return sizes.back();
    }
};

} // namespace

QIcon windowIcon()
{
    return QIcon(new RenderedIconEngine);
}
