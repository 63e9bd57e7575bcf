// Reading the check's arguments, and running the own version on each set of numbers.
#include "checkcommand.h"

#include <optional>

#include "ownversion.h"
#include "ownversionfile.h"
#include "pages.h"

namespace
{

struct Arguments {
    QString file;
    const demos::pages::Page *page = nullptr;
    QList<QStringList> numbers;
};

QString usage()
{
    return QString::fromUtf8(
        " Aufruf: tavelin2_P --check DATEI.asm --page N --numbers A,B [--numbers …]");
}

// The arguments, or one German line that says what is wrong with them.
std::optional<Arguments> parse(const QStringList &arguments, QString &problem)
{
    Arguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        if (i + 1 == arguments.size()) {
            problem = QString::fromUtf8("Nach %1 fehlt ein Wert.").arg(option);
            return std::nullopt;
        }
        const QString value = arguments[++i];
        if (option == QLatin1String("--check") && parsed.file.isEmpty()) {
            parsed.file = value;
        } else if (option == QLatin1String("--page") && !parsed.page) {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok || number < 1 || number > int(demos::pages::all().size())) {
                problem = QString::fromUtf8("Eine Seite von 1 bis 4, nicht „%1“.").arg(value);
                return std::nullopt;
            }
            parsed.page = &demos::pages::all()[std::size_t(number - 1)];
        } else if (option == QLatin1String("--numbers")) {
            parsed.numbers.append(value.split(QLatin1Char(',')));
        } else {
            problem = QString::fromUtf8("Unbekannt oder doppelt: „%1“.").arg(option);
            return std::nullopt;
        }
    }
    if (parsed.file.isEmpty() || !parsed.page || parsed.numbers.isEmpty()) {
        problem = QString::fromUtf8("Es fehlt --check, --page oder --numbers.");
        return std::nullopt;
    }
    return parsed;
}

// One set of numbers as the page's fields would read them, or why it is none.
std::optional<std::vector<demos::Integer>> numbersOf(const demos::pages::Page &page,
                                                     const QStringList &texts, QString &problem)
{
    QStringList names;
    for (const demos::pages::Field &field : page.fields)
        names << QString::fromUtf8(field.variable);
    if (texts.size() != qsizetype(page.fields.size())) {
        problem = QString::fromUtf8("Seite %1 braucht %2 Zahlen (%3), nicht „%4“.")
                      .arg(page.number)
                      .arg(page.fields.size())
                      .arg(names.join(QStringLiteral(", ")), texts.join(QLatin1Char(',')));
        if (page.fields.size() == 1)
            problem = QString::fromUtf8("Seite %1 braucht eine Zahl (%2), nicht „%3“.")
                          .arg(page.number)
                          .arg(names.front(), texts.join(QLatin1Char(',')));
        return std::nullopt;
    }
    std::vector<std::string> typed;
    for (const QString &text : texts) {
        if (demos::convertText(text.toStdString()).failure) {
            problem = QString::fromUtf8("„%1“ ist keine Zahl.").arg(text);
            return std::nullopt;
        }
        typed.push_back(text.toStdString());
    }
    return demos::ownVersion::numbersOf(page, typed);
}

} // namespace

bool asksForCheck(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--check"));
}

CheckReport runCheck(const QStringList &arguments)
{
    CheckReport report;
    QString problem;
    const std::optional<Arguments> parsed = parse(arguments, problem);
    if (!parsed) {
        report.err = problem + usage() + QLatin1Char('\n');
        return report;
    }
    std::vector<std::vector<demos::Integer>> sets;
    for (const QStringList &texts : parsed->numbers) {
        const auto numbers = numbersOf(*parsed->page, texts, problem);
        if (!numbers) {
            report.err = problem + usage() + QLatin1Char('\n');
            return report;
        }
        sets.push_back(*numbers);
    }
    const ListingFile file = readListingFile(parsed->file);
    if (!file.error.isEmpty()) {
        report.err = file.error + QLatin1Char('\n');
        return report;
    }
    const std::string text = file.text.toStdString();
    report.status = 0;
    for (const std::vector<demos::Integer> &numbers : sets) {
        const demos::ownVersion::Outcome run = demos::ownVersion::run(*parsed->page, text, numbers);
        const auto errorLines = [&run](const QString &before) {
            QString lines;
            for (const demos::assembler::Error &error : run.errors)
                lines += before + QString::fromStdString(demos::ownVersion::errorText(error)) +
                         QLatin1Char('\n');
            return lines;
        };
        if (!run.program) { // it does not assemble, whatever the numbers
            report.err = errorLines(parsed->file + QStringLiteral(": "));
            report.out.clear();
            report.status = 2;
            return report;
        }
        report.out +=
            QString::fromStdString(demos::ownVersion::numbersText(*parsed->page, numbers)) +
            QLatin1Char('\n');
        for (const demos::ownVersion::Result &result : run.results)
            report.out += QStringLiteral("  ") +
                          QString::fromStdString(demos::ownVersion::resultText(result)) +
                          QLatin1Char('\n');
        report.out += errorLines(QStringLiteral("  "));
        if (!run.errors.empty())
            report.status = 2;
        else if (run.status() == demos::ownVersion::Status::Differ && report.status == 0)
            report.status = 1;
    }
    return report;
}
