// The program: one window, the event loop until it is closed; or, with --check or --worksheet,
// the check of handed-in files or a worksheet, on the terminal without a window.
#include <QApplication>
#include <cstdio>

#include "checkcommand.h"
#include "commandline.h"
#include "pagecontrolaccessible.h"
#include "programstart.h"
#include "tavelin2.h"
#include "windowicon.h"

int main(int argc, char *argv[])
{
    // The check of handed-in files and a worksheet run without a window or a display. The check
    // comes first: it shares --numbers with the worksheet.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (asksForCheck(arguments)) {
        const CheckReport report = runCheck(arguments);
        std::fputs(report.out.toUtf8().constData(), stdout);
        std::fputs(report.err.toUtf8().constData(), stderr);
        return report.status;
    }
    if (commandLineAsksForWorksheet(argc, argv))
        return runWorksheetCommand(argc, argv);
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
    Form1.show();
    return application.exec();
}
