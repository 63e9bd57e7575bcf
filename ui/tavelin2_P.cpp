// The program: one window, the event loop until it is closed; or, with --check, --worksheet,
// --help or --version, that task on the terminal without a window.
#include <QApplication>
#include <cstdio>
#if defined(Q_OS_WASM)
#include <QTimer>

#include "weblink.h"
#endif

#include "commandline.h"
#include "pagecontrolaccessible.h"
#include "programstart.h"
#include "tavelin2.h"
#include "windowicon.h"

int main(int argc, char *argv[])
{
    // Help, the check of handed-in files and a worksheet run without a window or a display.
    if (commandLineAsksForTask(argc, argv))
        return runCommandLine(argc, argv);
    // Without a display Qt would abort with a long message about platform plugins.
    if (!graphicalSessionGiven(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(noGraphicalSessionMessage()));
        return 1;
    }
    chooseWidgetStyle();
    QApplication application(argc, argv);
    loadGermanQtTexts(application);
    application.setWindowIcon(windowIcon());
    // Wayland docks find the icon through the desktop entry of this name.
    application.setDesktopFileName(QStringLiteral("de.tavelin.Tavelin2"));
    installPageControlAccessibility();
    TForm1 Form1;
#if defined(Q_OS_WASM)
    // Qt for WebAssembly shows every window full screen unless told otherwise: the window keeps
    // its own size on the page, as on a desktop.
    Form1.showNormal();
    // A link's page and numbers, once the window is on the page.
    QTimer::singleShot(0, &Form1, [&Form1] { Form1.openLink(weblink::pageQuery()); });
#else
    Form1.show();
#endif
    return application.exec();
}
