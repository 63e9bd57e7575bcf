// Start-up in the browser (WebAssembly): the page is the display, the widgets are drawn by
// Fusion as on Windows, and Qt's German texts travel inside the program, as does Liberation Sans
// (a static Qt has neither, and the browser's fonts are out of its reach).
#include "programstart.h"

#include <QApplication>

bool graphicalSessionGiven(int, const char *const *)
{
    return true;
}

// Fusion draws everything in the palette's colours, as on Linux and Windows, and is part of Qt
// Widgets (no plug-in).
void chooseWidgetStyle()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QString qtTranslationsFolder()
{
    return QStringLiteral(":/i18n");
}
