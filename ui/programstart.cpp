// The graphical-session message and Qt's German texts.
#include "programstart.h"

#include <QCoreApplication>
#include <QTranslator>

// Supplies the message for a missing display and installs Qt's German translation in the
// application.
QString noGraphicalSessionMessage()
{
    return QStringLiteral("Tavelin 2 braucht eine grafische Sitzung, aber weder DISPLAY noch "
                          "WAYLAND_DISPLAY ist gesetzt.");
}

bool loadGermanQtTexts(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_de"), qtTranslationsFolder())) {
        delete translator;
        return false;
    }
    // Qt does not take ownership here; the translator lives on as the application's child.
    return QCoreApplication::installTranslator(translator);
}
