// Fonts and fixed colours of the stored layout.
#include "layoutstyle.h"

#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{

// Pixel heights of the layout, designed at 96 dots per inch.
constexpr int windowPixels = 10;
constexpr int groupBoxPixels = 11;
constexpr int memoPixels = 15;
constexpr int smallMemoPixels = 13; // Memo15 and Memo16, whose sentences are longer

// The layout's faces are Windows ones. Liberation Sans has Arial's metrics and is the closest
// sans serif at the same pixel height; named first, it is found at once, without the font
// database resolving the missing faces through substitutes. The layout's own face follows for
// a machine that lacks Liberation Sans.
QFont layoutFont(const char *face, int pixels)
{
    provideLayoutFaces();
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QString::fromLatin1(face)});
    font.setPixelSize(pixels);
    return font;
}

// The look the layout was designed on: white fields, light grey window.
const QColor fieldBackground(Qt::white);
const QColor buttonFace(0xf0, 0xf0, 0xf0);

void setTextColour(QWidget *widget, QPalette::ColorRole text, QPalette::ColorRole background,
                   const QColor &backgroundColour)
{
    QPalette palette = widget->palette();
    palette.setColor(text, Qt::black);
    // A colour the layout gives (Edit1's white, Edit5's lime) stays.
    if (!palette.isBrushSet(QPalette::Active, background))
        palette.setColor(background, backgroundColour);
    widget->setPalette(palette);
}

} // namespace

QFont layoutWindowFont()
{
    return layoutFont("MS Sans Serif", windowPixels);
}

void setLayoutWindowFont(QWidget *form)
{
    form->setFont(layoutWindowFont());
}

void applyLayoutStyle(QWidget *form)
{
    // The fields first: once their group box has a palette of its own, theirs would report the
    // inherited colours as set.
    for (auto *group : form->findChildren<QGroupBox *>()) {
        for (auto *field : group->findChildren<QLineEdit *>())
            setTextColour(field, QPalette::Text, QPalette::Base, fieldBackground);
    }
    for (auto *group : form->findChildren<QGroupBox *>()) {
        group->setFont(layoutFont("MS Sans Serif", groupBoxPixels));
        setTextColour(group, QPalette::WindowText, QPalette::Window, buttonFace);
        group->setAutoFillBackground(true);
    }
    for (auto *memo : form->findChildren<QPlainTextEdit *>()) {
        const bool small = memo->objectName() == QLatin1String("Memo15") ||
                           memo->objectName() == QLatin1String("Memo16");
        memo->setFont(layoutFont("Arial", small ? smallMemoPixels : memoPixels));
    }
}
