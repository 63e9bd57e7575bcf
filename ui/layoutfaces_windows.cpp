// Windows: the program carries Liberation Sans. Windows has "MS Sans Serif" only as a bitmap
// font in fixed sizes from 13 pixels up, not at the layout's 10 or 11, and Wine may have
// neither it nor Arial. Liberation Sans has Arial's metrics, so every page lays out as on Linux.
#include <QFontDatabase>

#include "layoutstyle.h"

void provideLayoutFaces()
{
    static bool provided = false;
    if (provided)
        return;
    provided = true;
    for (const char *file :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}
