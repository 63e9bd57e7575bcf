// The program: one window, the event loop until it is closed.
#include <QApplication>

#include "tavelin2.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
