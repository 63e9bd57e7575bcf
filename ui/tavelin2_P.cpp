// The program: one window, the event loop until it is closed.
#include <QApplication>
#include <QIcon>

#include "tavelin2.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QIcon icon;
    for (int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/icons/de.tavelin.Tavelin2-%1.png").arg(size));
    application.setWindowIcon(icon);
    // Wayland docks find the icon through the desktop entry of this name.
    application.setDesktopFileName(QStringLiteral("de.tavelin.Tavelin2"));
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
