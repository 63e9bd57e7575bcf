// Start-up on Windows: a desktop is always there, the widgets are drawn by Fusion, and Qt's
// German texts travel inside the program (a static Qt would look for them under the folder it
// was built in).
#include "programstart.h"

#include <QApplication>

bool graphicalSessionGiven(int, const char *const *)
{
    return true;
}

// Windows' own style draws tabs, buttons and frames as the system's theme has them, whatever
// the palette: the current tab white in a dark palette too, so that neither its text nor the
// focus ring on it could be made to stand out. Fusion draws everything in the palette's
// colours, exactly as on Linux, and is part of Qt Widgets (no plug-in).
void chooseWidgetStyle()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QString qtTranslationsFolder()
{
    return QStringLiteral(":/i18n");
}
