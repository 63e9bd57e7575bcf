// Reading the hand-ins, checking them all, and writing the grading table whole or not at all.
#include "checkcommand.h"

#include <QFile>

#include "commandline/classcheck.h"
#include "ownversion/ownversion.h"
#include "ownversionfile.h"
#include "worksheetfile.h"

namespace
{

// A file that cannot be read still becomes a hand-in, with its problem and position in place of
// the text, so the list keeps the order and length of the files named.
tavelin::classCheck::HandIn handInOf(const std::string &name)
{
    const ListingFile file = readListingFile(QFile::decodeName(name.c_str()));
    if (!file.error.isEmpty())
        return {name, {}, file.problem.toStdString(), file.line, file.column};
    return {name, file.text.toStdString(), {}, 0, 0};
}

} // namespace

CheckReport runCheck(const QStringList &arguments)
{
    std::vector<std::string> args;
    // The parser takes byte strings; handInOf turns the file names back with QFile::decodeName.
    for (const QString &argument : arguments)
        args.push_back(argument.toLocal8Bit().toStdString());
    const tavelin::commandLine::Parsed parsed = tavelin::commandLine::parse(args);
    // Without a check there are two cases: the arguments were wrong and carry their own error, or
    // they parsed but ask for something else and get the missingCheck text. Either way the status
    // stays at the default badCommand.
    if (!parsed.check) {
        CheckReport report;
        report.err =
            QString::fromStdString(parsed.error.empty()
                                       ? std::string(tavelin::commandLine::texts::missingCheck.text)
                                       : parsed.error) +
            QLatin1Char('\n');
        return report;
    }
    return runCheck(*parsed.check);
}

CheckReport runCheck(const tavelin::commandLine::Check &check)
{
    namespace cc = tavelin::classCheck;
    std::vector<std::vector<tavelin::Integer>> sets;
    for (const std::vector<std::string> &texts : check.numbers)
        sets.push_back(tavelin::ownVersion::typedNumbers(*check.page, texts));
    std::vector<cc::HandIn> handIns;
    for (const std::string &file : check.files)
        handIns.push_back(handInOf(file));
    const std::vector<cc::FileOutcome> outcomes =
        cc::check(*check.page, handIns, sets, check.stepLimit);
    const cc::Report report = cc::report(*check.page, handIns, outcomes);
    CheckReport shown{report.status, QString::fromStdString(report.out),
                      QString::fromStdString(report.err)};
    // The table comes last, so a failed save loses no results: they stay in the output, its
    // problem follows the earlier error lines, and its status replaces the check's, even a 0.
    if (check.csv) {
        const QString problem = saveWorksheetFile(
            QFile::decodeName(check.csv->c_str()),
            QByteArray::fromStdString(cc::csv(*check.page, sets, handIns, outcomes)));
        if (!problem.isEmpty()) {
            shown.err += problem + QLatin1Char('\n');
            shown.status = tavelin::commandLine::badCommand;
        }
    }
    return shown;
}
