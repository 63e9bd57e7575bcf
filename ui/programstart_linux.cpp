// Start-up on Linux: the session is X11 or Wayland, the style the desktop's (Fusion, unless the
// desktop or QT_STYLE_OVERRIDE names another), Qt's translations are the system's.
#include "programstart.h"

#include <QLibraryInfo>
#include <cstring>

bool graphicalSessionGiven(int argc, const char *const *argv)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

void chooseWidgetStyle() {}

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
