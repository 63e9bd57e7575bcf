// The program: one window, the event loop until it is closed.
#include <QApplication>
#include <QIcon>

#include "tavelin2.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/de.tavelin.Tavelin2.svg")));
    // Wayland docks find the icon through the desktop entry of this name.
    application.setDesktopFileName(QStringLiteral("de.tavelin.Tavelin2"));
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
