// The command line's tasks without a window: help, version, the check of handed-in files and the
// worksheet, the same sheet and files as the dialog's.
#include "commandline.h"

#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "checkcommand.h"
#include "commandline/arguments.h"
#include "commandline/worksheetcommand.h"
#include "worksheetfile.h"
#include "worksheetprint.h"

namespace ws = tavelin::worksheet;
namespace cl = tavelin::commandLine;

namespace
{

std::vector<std::string> argumentsOf(int argc, const char *const *argv)
{
    return {argv + std::min(argc, 1), argv + argc};
}

// Qt's own notes (a missing XDG_RUNTIME_DIR, a font it stands in for another) are not for the
// teacher at the terminal: the command says nothing when it succeeds and its own line when not.
void onlyFatalMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int refuse(const std::string &line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return ws::badCommand;
}

// A PDF needs fonts, and fonts need a QGuiApplication; on the offscreen platform it needs no
// display and opens no window. Qt sees only these arguments, none of the user's.
QByteArray pdfOf(const ws::Sheet &sheet, const ws::Options &options, const char *program)
{
    int argc = 3;
    const char *argv[] = {program, "-platform", "offscreen", nullptr};
    QGuiApplication application(argc, const_cast<char **>(argv));
    return worksheetPdf(sheet, options);
}

int runWorksheet(const ws::Command &command, const char *program)
{
    const ws::Sheet sheet = ws::sheetOf(command);
    const QByteArray data = command.format == ws::Format::csv
                                ? QByteArray::fromStdString(ws::csv(sheet.trace))
                                : pdfOf(sheet, command.options, program);
    const QString error = saveWorksheetFile(QFile::decodeName(command.out.c_str()), data);
    if (!error.isEmpty())
        return refuse(error.toStdString());
    return 0;
}

} // namespace

bool commandLineAsksForTask(int argc, const char *const *argv)
{
    return cl::asksForCommandLine(argumentsOf(argc, argv));
}

int runCommandLine(int argc, const char *const *argv)
{
    qInstallMessageHandler(onlyFatalMessages);
    const cl::Parsed parsed = cl::parse(argumentsOf(argc, argv));
    if (!parsed.error.empty())
        return refuse(parsed.error);
    switch (parsed.task) {
    case cl::Task::help:
        std::fputs(cl::help().c_str(), stdout);
        return 0;
    case cl::Task::version:
        std::printf("%s\n", cl::version().c_str());
        return 0;
    case cl::Task::check: {
        const CheckReport report = runCheck(*parsed.check);
        std::fputs(report.out.toUtf8().constData(), stdout);
        std::fflush(stdout);
        std::fputs(report.err.toUtf8().constData(), stderr);
        return report.status;
    }
    case cl::Task::worksheet:
        return runWorksheet(*parsed.worksheet, argc > 0 ? argv[0] : "tavelin2_P");
    case cl::Task::window:
        break;
    }
    return refuse(std::string(ws::texts::missingPage.text));
}
