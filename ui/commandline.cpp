// The worksheet written from the command line: the same sheet and files as the dialog's.
#include "commandline.h"

#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "worksheetcommand.h"
#include "worksheetfile.h"
#include "worksheetprint.h"

namespace ws = demos::worksheet;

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

} // namespace

bool commandLineAsksForWorksheet(int argc, const char *const *argv)
{
    return ws::asksForWorksheet(argumentsOf(argc, argv));
}

int runWorksheetCommand(int argc, const char *const *argv)
{
    qInstallMessageHandler(onlyFatalMessages);
    const ws::ParsedCommand parsed = ws::parseCommand(argumentsOf(argc, argv));
    if (!parsed.command)
        return refuse(parsed.error);
    const ws::Command &command = *parsed.command;
    const ws::Sheet sheet = ws::sheetOf(command);
    const QByteArray data = command.format == ws::Format::csv
                                ? QByteArray::fromStdString(ws::csv(sheet.trace))
                                : pdfOf(sheet, command.options, argc > 0 ? argv[0] : "tavelin2_P");
    const QString error = saveWorksheetFile(QFile::decodeName(command.out.c_str()), data);
    if (!error.isEmpty())
        return refuse(error.toStdString());
    return 0;
}
