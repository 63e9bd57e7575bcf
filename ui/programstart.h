// What the program entry does before and around its window: it checks that there is a
// graphical session to open it in, chooses the widget style and loads Qt's own German texts.
#pragma once

#include <QString>

class QCoreApplication;

// Whether Qt has a display to open the window on: on Linux an X11 or Wayland session, or a
// platform named explicitly (QT_QPA_PLATFORM, or -platform on the command line); on Windows
// always. One file per platform (programstart_linux.cpp, programstart_windows.cpp).
bool graphicalSessionGiven(int argc, const char *const *argv);

// The one line the program prints when there is none.
QString noGraphicalSessionMessage();

// The style the widgets are drawn in, chosen before the application is made (as Qt asks; the
// window tests choose it there too): Fusion on Windows, as Linux's desktops choose it, so that
// the window looks alike on both and is drawn in the palette's colours; on Linux the desktop's
// choice stands. One file per platform.
void chooseWidgetStyle();

// Qt's own texts (context menus, the message box's buttons) in German whatever the system's
// language, as all of the program's texts are. False when the translations are not installed.
bool loadGermanQtTexts(QCoreApplication &application);

// Where Qt's translations are: the system's Qt's folder, or inside the program (per platform).
QString qtTranslationsFolder();
