// The program: one window, the event loop until it is closed.
#include <QApplication>

#include "tavelin2.h"
#include "windowicon.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(windowIcon());
    // Wayland docks find the icon through the desktop entry of this name.
    application.setDesktopFileName(QStringLiteral("de.tavelin.Tavelin2"));
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
