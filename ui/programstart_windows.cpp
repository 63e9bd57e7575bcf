// Start-up on Windows: a desktop is always there, and Qt's German texts travel inside the
// program (a static Qt would look for them under the folder it was built in).
#include "programstart.h"

bool graphicalSessionGiven(int, const char *const *)
{
    return true;
}

QString qtTranslationsFolder()
{
    return QStringLiteral(":/i18n");
}
