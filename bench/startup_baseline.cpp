// Start-up baseline: the least a Qt Widgets program of this kind can do, a window of the
// program's size holding one empty tab widget.
#include <QApplication>
#include <QTabWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(766, 525); // TForm1's size in tavelin2.ui, so both paint a frame as large
    QTabWidget tabs(&window);
    window.show();
    return application.exec();
}
