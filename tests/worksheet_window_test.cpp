// Worksheets on paper and on disk: the PDF read back as text (pdftotext, from poppler-utils),
// saving all or nothing, and the dialog by keyboard, with its file and print dialogs.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

#include "closenext.h"
#include "filesystemlimits.h"
#include "formtesting.h"
#include "pageclicks.h"
#include "pages/listings.h"
#include "pages/pages.h"
#include "tavelin2.h"
#include "worksheetdialog.h"
#include "worksheetfile.h"
#include "worksheetprint.h"

namespace ws = tavelin::worksheet;
using formtesting::find;
using formtesting::type;
using tavelin::machine::Program;

namespace
{

// Page 1 at 300 and 300 as a click leaves it.
ws::Sheet page1Sheet()
{
    return ws::sheetOf(tavelin::pages::arithmetic, tavelin::testing::clickArithmetic("300", "300"));
}

// Exponent 0 gives 2^32 passes, so this sheet has left-out rows and a carry, where page 1 has no
// loop at all.
ws::Sheet page4Sheet()
{
    return ws::sheetOf(tavelin::pages::power, tavelin::testing::clickPower("3", "0"));
}

// pdftotext is a Linux program: the Windows build, run under Wine, cannot start it.
bool pdfTextReadable()
{
    return QSysInfo::productType() != QLatin1String("windows");
}

// The PDF's text, one string per page: in drawing order, or laid out as on the page.
QStringList pdfPages(const QByteArray &pdf, bool layout)
{
    // Removed with its contents when the function returns, so each call reads a fresh file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    QFile file(path);
    // qFatal ends the whole test program. QVERIFY cannot be used here, as it returns without a
    // value and this function has to return one.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closed before pdftotext starts, so that all bytes are in the file it reads.
    file.close();
    QProcess pdftotext;
    // The layout form keeps table columns side by side for traceRow; the raw form keeps wrapped
    // sentences together, for searching prose. The final "-" sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {layout ? QStringLiteral("-layout") : QStringLiteral("-raw"),
                     QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // Also fails if the program could not be started or takes longer than a minute.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        qFatal("pdftotext failed: %s", pdftotext.readAllStandardError().constData());
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
    // pdftotext ends every page with a form feed, so the split leaves an empty piece after the
    // last page. Kept, it would spoil page counts and every use of last().
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The trace row of step `step` on a laid-out page: "13  13  div cx  4  219 ...".
QString traceRow(const QString &page, qint64 step, const QString &instruction)
{
    // Anchored to the start of a line, so step 1 does not match the row of step 11. The
    // instruction is escaped because brackets and plus signs in it would act as pattern
    // characters.
    const QRegularExpression row(QStringLiteral("^\\s*%1\\s+\\d+\\s+%2\\b.*$")
                                     .arg(step)
                                     .arg(QRegularExpression::escape(instruction)),
                                 QRegularExpression::MultilineOption);
    // Runs of spaces between columns shrink to one. If no row matches, the result is empty and the
    // caller's comparison fails.
    return row.match(page).captured(0).simplified();
}

// Makes prose searchable: no-break spaces become plain ones, and line breaks from wrapping become
// single spaces. Both sides of a search need the same treatment if the expected text may contain
// no-break spaces.
QString flat(const QString &text)
{
    return QString(text).replace(QChar(0x00A0), ' ').simplified();
}

// Runs `action` on the next modal widget of type T as soon as it is up, for at most ten seconds,
// so that no test can hang on a dialog.
template <typename T> void whenModal(std::function<void(T *)> action)
{
    // On the heap because this function returns before the dialog opens. It has to be called
    // first: the call that opens the dialog blocks, and only that dialog's own event loop lets the
    // timer fire.
    auto *timer = new QTimer;
    auto *deadline = new QElapsedTimer;
    deadline->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, action] {
        // A modal widget of another type is ignored and the polling goes on, so a watcher for the
        // file dialog can be set while a message box is still to come.
        if (auto *widget = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the action, which may open a further dialog with its own event loop;
            // the timer would otherwise fire again inside it.
            timer->stop();
            action(widget);
        } else if (deadline->elapsed() < 10000) {
            // Nothing suitable yet: try again at the next tick. After ten seconds control falls
            // through to the cleanup, and the action is never run.
            return;
        }
        // Deleted later, since the timer is still delivering the signal that runs this code.
        timer->deleteLater();
        delete deadline;
    });
    timer->start(10);
}

// A file that cannot be opened gives "(none)", which no comparison can confuse with an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase once before the
// others. Each test builds its own sheet, dialog or window.
class WorksheetTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void solutionShowsDivCxWithTheRegistersAroundIt();
    void classVersionHasEmptyBoxesAndEndsWithTheSolution();
    void bothIsTheSolutionThenTheClassVersion();
    void page4LeavesOutPassesInOneRow();
    // Supplies the rows for the slot of the same name without "_data", which then runs once per
    // row.
    void savingFailsWithAMessageAndNoFile_data();
    void savingFailsWithAMessageAndNoFile();
    void aFullDiskLeavesTheOldFileAsItWas();
    void dialogIsUsableByKeyboard();
    void dialogSavesTheChosenTable();
    void fileDialogOffersTheNameAndAsksBeforeReplacing();
    void fileDialogStartsWhereTheLastFileWentAndTheSaveIsTold();
    void printGoesThroughThePrintDialog();
    void withoutAPrinterPrintingOffersThePdfInstead();
    void ctrlPOpensTheLatestClickOfThePageInView();
    void thePanelsButtonOpensItByKeyboard();
};

// The tests read and fill in Qt's own file dialog. Windows shows its native one instead, whose
// controls are no widgets a test can reach (the test would read a missing name field); the
// program sets that one up by the same calls: the proposed name, and asking before replacing.
void WorksheetTest::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void WorksheetTest::solutionShowsDivCxWithTheRegistersAroundIt()
{
    if (!pdfTextReadable())
        QSKIP("no pdftotext to read the PDF with");
    // Default options give the solution alone.
    const QByteArray pdf = worksheetPdf(page1Sheet(), {});
    QVERIFY(pdf.startsWith("%PDF"));
    const QStringList pages = pdfPages(pdf, true);
    const QString all = pages.join('\n');
    QVERIFY(all.contains(QStringLiteral("Seite 1: plus, minus, mal, geteilt")));
    // The whole input line is checked as one text, so both fields have to appear in the order of
    // the page.
    QVERIFY(all.contains(QStringLiteral("Eingabe: A = 300, B = 300")));
    // Steps 11 and 12: AX, CX, DX after mov ax, A and after div cx.
    QCOMPARE(traceRow(all, 11, QStringLiteral("mov ax, A")),
             QStringLiteral("11 12 mov ax, A 4 300 300 1 1 ? ? 1"));
    // Columns are step, line, instruction, Pascal line, AX, CX, DX, CF, ZF, SF, OF. DX still held
    // 1 from the multiplication, so div works on 65836: 219 times 300, remainder 136.
    QCOMPARE(traceRow(all, 12, QStringLiteral("div cx")),
             QStringLiteral("12 13 div cx 4 219 300 136 ? ? ? ?"));
    // The bit patterns stand below the numbers on a line of their own, which is why the rows above
    // do not contain them.
    QVERIFY(all.contains(QStringLiteral("$00DB")));

    // A cause runs over several printed lines, so it is looked for in the raw text with its line
    // breaks folded.
    const QString raw = flat(pdfPages(pdf, false).join('\n'));
    QVERIFY2(raw.contains(flat(QString::fromStdString(page1Sheet().footnotes[1]))),
             qPrintable(raw));
    // The line for a pupil's name belongs to the class version only.
    QVERIFY(!raw.contains(QStringLiteral("Name:")));
}

void WorksheetTest::classVersionHasEmptyBoxesAndEndsWithTheSolution()
{
    if (!pdfTextReadable())
        QSKIP("no pdftotext to read the PDF with");
    WorksheetOptions options;
    options.version = WorksheetVersion::classroom;
    const QStringList pages = pdfPages(worksheetPdf(page1Sheet(), options), true);
    // At least one page to fill in and one with the solution; the split below relies on it.
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    // Everything but the last page is the sheet handed out.
    const QString sheet = pages.mid(0, pages.size() - 1).join('\n');
    QVERIFY(sheet.contains(QStringLiteral("Name:")));
    // The first two steps are printed complete. "?" is a register not loaded yet, and the dash a
    // flag no instruction has written.
    QCOMPARE(traceRow(sheet, 1, QStringLiteral("mov ax, A")),
             QStringLiteral("1 2 mov ax, A 1 300 ? ? \u2013 \u2013 \u2013 \u2013"));
    QCOMPARE(traceRow(sheet, 2, QStringLiteral("mov cx, B")),
             QStringLiteral("2 3 mov cx, B 1 300 300 ? \u2013 \u2013 \u2013 \u2013"));
    // From step 3 on the row ends after the Pascal line's number: the boxes for registers and
    // flags are there but hold no text.
    QCOMPARE(traceRow(sheet, 3, QStringLiteral("add ax, cx")), QStringLiteral("3 4 add ax, cx 1"));
    QCOMPARE(traceRow(sheet, 12, QStringLiteral("div cx")), QStringLiteral("12 13 div cx 4"));
    QVERIFY(!sheet.contains(QStringLiteral("div cx teilt"))); // the causes are the solution's

    // The last page must repeat the rows in full, so the same step is checked on both sides of the
    // split.
    const QString solution = pages.last();
    QVERIFY(solution.contains(QString::fromUtf8("Lösung zu Seite 1")));
    QCOMPARE(traceRow(solution, 12, QStringLiteral("div cx")),
             QStringLiteral("12 13 div cx 4 219 300 136 ? ? ? ?"));
    // The cause is prose, so the PDF is read a second time in drawing order.
    QVERIFY(flat(pdfPages(worksheetPdf(page1Sheet(), options), false).last())
                .contains(QStringLiteral("div cx teilt DX:AX")));

    // One column is kept filled in. The 300 that now follows the Pascal line in step 3 is CX; AX
    // before it and DX after it stay empty.
    options.blanks.filled = {"CX"};
    const QString kept = pdfPages(worksheetPdf(page1Sheet(), options), true).first();
    QCOMPARE(traceRow(kept, 3, QStringLiteral("add ax, cx")),
             QStringLiteral("3 4 add ax, cx 1 300"));
}

void WorksheetTest::bothIsTheSolutionThenTheClassVersion()
{
    if (!pdfTextReadable())
        QSKIP("no pdftotext to read the PDF with");
    WorksheetOptions options;
    options.version = WorksheetVersion::both;
    const QStringList pages = pdfPages(worksheetPdf(page1Sheet(), options), true);
    // The number of pages of the solution alone. It serves below as the index of the first page of
    // the class version.
    const int solution = int(pdfPages(worksheetPdf(page1Sheet(), {}), true).size());
    options.version = WorksheetVersion::classroom;
    // Includes the solution page that the class version has when printed alone, so the sum in the
    // next check is at least one page too many for "both".
    const int classroom = int(pdfPages(worksheetPdf(page1Sheet(), options), true).size());
    // The solution once, at the start: the class version's own solution page is left out.
    QVERIFY2(pages.size() < solution + classroom, qPrintable(QString::number(pages.size())));
    QVERIFY(!pages.first().contains(QStringLiteral("Name:")));
    // The solution fills pages 0 to solution − 1, so the sheet to fill in must begin exactly here.
    QVERIFY(pages[solution].contains(QStringLiteral("Name:")));
    // This heading stands on the class version's own solution page, which "both" must not contain
    // anywhere.
    for (const QString &page : pages)
        QVERIFY(!page.contains(QString::fromUtf8("Lösung zu Seite 1")));
    // The sheets are numbered through as one document, with the total of both parts.
    QVERIFY(pages.first().contains(QStringLiteral("Blatt 1 von %1").arg(pages.size())));
}

void WorksheetTest::page4LeavesOutPassesInOneRow()
{
    if (!pdfTextReadable())
        QSKIP("no pdftotext to read the PDF with");
    // One PDF is read in both forms: raw for the sentences about left-out passes, laid out for the
    // table rows and result lines.
    const QByteArray pdf = worksheetPdf(page4Sheet(), {});
    const QString raw = flat(pdfPages(pdf, false).join('\n'));
    // Passes 4 to 20 left out, pass 21 in full (3^21 no longer fits: the carry), then the rest.
    QVERIFY2(raw.contains(QString::fromUtf8("Durchlauf 4 bis 20 ausgelassen: 17 von 4294967296 "
                                            "Durchläufen insgesamt")) &&
                 raw.contains(QString::fromUtf8("Durchlauf 22 bis 4294967295 ausgelassen: "
                                                "4294967274 von 4294967296 Durchläufen")),
             qPrintable(raw));
    const QString laidOut = pdfPages(pdf, true).join('\n');
    // The result lines' names are whole and apart from their values.
    for (const char *line : {"basis +3\\n", "expon +0\\n", "erg +3 +hoch +0 += +1 +1\\n"})
        QVERIFY2(laidOut.contains(QRegularExpression(QLatin1String(line))), line);
    // Step 8 ends pass 3: EAX is 3^3 = 27, and ECX, which started at 0 and wrapped round, is 2^32
    // − 3 = 4294967293.
    QCOMPARE(traceRow(laidOut, 8, QStringLiteral("loop @a1")),
             QStringLiteral("8 6 loop @a1 1 27 4294967293 0 0 ? ? 0"));
    // The last step is 2 + 2 · 2^32 + 1 = 8589934595. The final product was 2 · 2^32 + 1, so EAX
    // is 1 and EDX is 2, with CF and OF set. This line has no Pascal line, so 1 is already EAX.
    QCOMPARE(traceRow(laidOut, 8589934595, QStringLiteral("mov erg, eax")),
             QStringLiteral("8589934595 7 mov erg, eax 1 0 2 1 ? ? 1"));
}

void WorksheetTest::savingFailsWithAMessageAndNoFile_data()
{
    // The paths hold placeholders, because the temporary folder they point into is only created
    // when the row runs.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("under a regular file")
        << QStringLiteral("FILE/blatt.pdf")
        << QString::fromUtf8("ist kein Ordner, sondern eine Datei");
    QTest::newRow("in a folder that is not there")
        << QStringLiteral("DIR/fehlt/blatt.pdf") << QString::fromUtf8("gibt es nicht");
    // The folder's own path: it exists, but is no file that could be replaced.
    QTest::newRow("a folder's name")
        << QStringLiteral("DIR") << QString::fromUtf8("ist ein Ordner");
    // Ends in a slash, so the part after the last slash, the file name, is empty.
    QTest::newRow("no name") << QStringLiteral("DIR/")
                             << QString::fromUtf8("Es fehlt ein Dateiname");
    // Even root cannot create a file there (/proc on Linux).
    QTest::newRow("where nobody writes")
        << QStringLiteral("NOBODY/blatt.pdf") << QString::fromUtf8("lässt sich nicht anlegen");
    // The folder can be listed and entered, but no file can be created in it.
    QTest::newRow("a folder without write permission")
        << QStringLiteral("READONLY/blatt.pdf")
        << QString::fromUtf8("darf dieses Programm nicht schreiben");
}

void WorksheetTest::savingFailsWithAMessageAndNoFile()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir folder;
    // An empty regular file, which one row uses as if it were a folder.
    QFile file(folder.filePath(QStringLiteral("FILE")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("READONLY")));
    const QString readOnly = folder.filePath(QStringLiteral("READONLY"));
    // Reading and entering stay allowed, so the check at the end can still list the folder.
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // Permissions do not bind every user. For such a user the save would succeed and the row would
    // fail for no fault of the program.
    if (path.startsWith(QStringLiteral("READONLY")) && !filesystemlimits::folderPermissionsHold())
        QSKIP("this user may write into any folder; the other rows fail for it too");
    // Empty where the platform has no such folder; the row is then skipped before the placeholder
    // is replaced.
    const QString nobody = filesystemlimits::folderNobodyWritesTo();
    if (path.startsWith(QStringLiteral("NOBODY")) && nobody.isEmpty())
        QSKIP("this platform has no folder nobody writes to");
    // The row's path becomes a real one. The rows are told apart by their placeholder, so both
    // skips have to come before this.
    path.replace(QStringLiteral("NOBODY"), nobody)
        .replace(QStringLiteral("FILE"), folder.filePath(QStringLiteral("FILE")))
        .replace(QStringLiteral("DIR"), folder.path())
        .replace(QStringLiteral("READONLY"), readOnly);

    // An empty answer would mean success; a failed save returns the message for the user.
    const QString said = saveWorksheetFile(path, worksheetPdf(page1Sheet(), {}));
    QVERIFY2(said.contains(message), qPrintable(said));
    QVERIFY(said.endsWith(QString::fromUtf8("Es wurde nichts gespeichert.")));
    // Asks for a regular file, because in one row the path is an existing folder.
    QVERIFY(!QFileInfo(path).isFile());
    // The exact list also rules out a temporary file left behind by the attempt. The read-only
    // folder is listed separately below.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("FILE"), QStringLiteral("READONLY")}));
    QCOMPARE(QDir(readOnly).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A file size limit stands in for a full disk: the write fails part of the way, as it would.
void WorksheetTest::aFullDiskLeavesTheOldFileAsItWas()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blatt.pdf"));
    // The first save puts the old file in place, and shows that success is reported by an empty
    // text.
    QCOMPARE(saveWorksheetFile(path, "alt"), QString());
    // Made before the limit applies, so only the saving can run into it.
    const QByteArray pdf = worksheetPdf(page1Sheet(), {});

    QString said;
    // The save runs inside the call, and its message is carried out through said. False means the
    // limit could not be set, and said is then of no use.
    if (!filesystemlimits::withFileSizeLimit(4096, [&] { said = saveWorksheetFile(path, pdf); }))
        QSKIP("this platform cannot limit the size of a written file");

    // A PDF of 4096 bytes or less would fit under the limit and the test would show nothing.
    QVERIFY(pdf.size() > 4096);
    QVERIFY2(said.contains(QString::fromUtf8("nicht ganz geschrieben")), qPrintable(said));
    // A save that wrote straight into the file would have lost "alt" by now.
    QCOMPARE(contents(path), QByteArray("alt"));
    // The part written before the failure must not remain beside it either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("blatt.pdf")});
}

void WorksheetTest::dialogIsUsableByKeyboard()
{
    WorksheetDialog dialog(page4Sheet());
    // Set before the dialog is shown. Every size below is measured against this factor of two.
    dialog.setZoom(200);
    dialog.show();
    // Only an active window has a focus widget, and Alt shortcuts need one too.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The keyboard starts on the checked choice, ringed as in the window; the marks have grown.
    auto *pdf = find<QRadioButton>(dialog, "WorksheetPdf");
    QCOMPARE(QApplication::focusWidget(), pdf);
    // The ring appears through the event loop, so the check is repeated until it is there.
    QTRY_VERIFY(pdf->findChild<QFocusFrame *>() && pdf->findChild<QFocusFrame *>()->isVisible());
    // Twice what the application's style gives the same control (which depends on the screen).
    QVERIFY(pdf->style() != QApplication::style());
    QCOMPARE(
        pdf->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, pdf),
        2 * QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, pdf));
    // Choices and tick boxes use different style measures, so each is checked by its own.
    auto *tick = find<QCheckBox>(dialog, "WorksheetFilled_EAX");
    QCOMPARE(tick->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, tick),
             2 * QApplication::style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, tick));
    QTest::keyClick(&dialog, Qt::Key_K, Qt::AltModifier); // clicks the button a moment later
    // The click triggered by a shortcut ends a moment later, which is why the check waits.
    QTRY_VERIFY(find<QRadioButton>(dialog, "WorksheetClassroom")->isChecked());

    // Tab reaches every group of controls (the arrow keys move within a group of choices), and
    // each control has a name a screen reader says.
    QSet<QString> reached;
    // The round starts wherever the shortcut left the focus and ends when Tab comes back to it.
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QWidget *widget = first;
    do {
        QVERIFY2(!QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty(),
                 qPrintable(widget->objectName()));
        // The parent's name is recorded too: the list below also names groups, of which Tab
        // reaches only a member.
        reached << widget->objectName() << widget->parentWidget()->objectName();
        QTest::keyClick(widget, Qt::Key_Tab);
        // The limit of 40 names ends the round even if Tab never returns to its start.
        widget = QApplication::focusWidget();
    } while (widget != first && reached.size() < 40);
    for (const char *name : {"WorksheetOutput", "WorksheetVersion", "WorksheetPasses",
                             "WorksheetFilled_EAX", "WorksheetFilled_OF"})
        QVERIFY2(reached.contains(QLatin1String(name)), name);

    // In the solution nothing is left blank, so there is nothing to keep filled in and the tick
    // boxes are disabled.
    QTest::keyClick(&dialog, Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(!find<QCheckBox>(dialog, "WorksheetFilled_EAX")->isEnabled()); // nothing left blank
    QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(dialog.output(), WorksheetDialog::Output::csv);
    // A CSV file has no versions, so the choice of version is disabled, and the proposed name
    // changes its ending with the output.
    QVERIFY(!find<QRadioButton>(dialog, "WorksheetBoth")->isEnabled());
    QCOMPARE(dialog.defaultFileName(), QStringLiteral("Tavelin2-Seite4-basis3-expon0.csv"));
    // Escape has to close the dialog as a rejection, which callers can tell from a finished save.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // This dialog is never shown; its controls are set up by the constructor alone.
    WorksheetDialog page1(page1Sheet());
    QCOMPARE(page1.defaultFileName(), QStringLiteral("Tavelin2-Seite1-A300-B300.pdf"));
    QVERIFY(!find<QSpinBox>(page1, "WorksheetPasses")->isEnabled()); // no loop
}

void WorksheetTest::dialogSavesTheChosenTable()
{
    WorksheetDialog dialog(page4Sheet());
    auto *passes = find<QSpinBox>(dialog, "WorksheetPasses");
    QVERIFY(passes->isEnabled());
    // The default number of passes. It is changed next, so that a saved table with the default
    // would be noticed.
    QCOMPARE(passes->value(), 3);
    passes->setValue(5);
    find<QRadioButton>(dialog, "WorksheetCsv")->click();
    QTemporaryDir folder;
    const QString path = folder.filePath(dialog.defaultFileName());
    // Saves without the file dialog, with the current choices, and returns an empty text on
    // success.
    QCOMPARE(dialog.saveTo(path), QString());
    // The expected bytes are made directly from the program with 5 passes, so both the number and
    // the output chosen in the dialog must have reached the file.
    QCOMPARE(contents(path),
             QByteArray::fromStdString(ws::csv(
                 ws::traceTable(tavelin::pages::power, tavelin::listings::powerProgram(3, 0), 5))));

    if (!pdfTextReadable())
        QSKIP("no pdftotext to read the PDF with");
    // The path is still the one ending in .csv. What is written follows the output chosen, not the
    // ending, and the first file is replaced.
    find<QRadioButton>(dialog, "WorksheetPdf")->click();
    find<QRadioButton>(dialog, "WorksheetClassroom")->click();
    // A click ticks the box, and the option then holds the column's key.
    find<QCheckBox>(dialog, "WorksheetFilled_ECX")->click();
    QCOMPARE(dialog.options().version, WorksheetVersion::classroom);
    QCOMPARE(dialog.options().blanks.filled, std::set<std::string>{"ECX"});
    QCOMPARE(dialog.saveTo(path), QString());
    const QString laidOut = pdfPages(contents(path), true).first();
    // Step 12 ends pass 5, so ECX is 2^32 − 5 = 4294967291. It is the only value in the row, since
    // only ECX is kept.
    QCOMPARE(traceRow(laidOut, 12, QStringLiteral("loop @a1")),
             QStringLiteral("12 6 loop @a1 1 4294967291"));
}

void WorksheetTest::fileDialogOffersTheNameAndAsksBeforeReplacing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Tavelin2-Seite1-A300-B300.pdf"));
    WorksheetDialog dialog(page1Sheet());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QString offered;
    // Set up before accept(), which does not return until the file dialog has closed. That is also
    // why the lambda may refer to local variables.
    whenModal<QFileDialog>([&offered, &folder](QFileDialog *files) {
        // Qt's own file dialog gives its name field this object name; the native dialog has no
        // such child.
        offered = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        files->setDirectory(folder.path());
        files->selectFile(offered);
        static_cast<QDialog *>(files)->accept(); // QFileDialog's own is protected
    });
    // Runs the file dialog and the save. Afterwards the file exists and the dialog is accepted.
    dialog.accept();
    QCOMPARE(offered, QStringLiteral("Tavelin2-Seite1-A300-B300.pdf"));
    QVERIFY(contents(path).startsWith("%PDF"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Again into the same file: the file dialog asks, and "No" leaves the file alone.
    QFile::remove(path);
    // Known contents, so that any writing after "No" would show.
    QCOMPARE(saveWorksheetFile(path, "alt"), QString());
    bool asked = false;
    whenModal<QFileDialog>([&asked, &folder, path](QFileDialog *files) {
        // The question opens inside the file dialog's accept(), so its watcher has to be waiting
        // before that call.
        whenModal<QMessageBox>([&asked, files](QMessageBox *question) {
            asked = true;
            question->button(QMessageBox::No)->click();
            // After "No" the file dialog stays open. Rejecting it is put off until the question
            // has closed; without it the call below would never return.
            QTimer::singleShot(0, files, &QFileDialog::reject);
        });
        files->setDirectory(folder.path());
        files->selectFile(path);
        static_cast<QDialog *>(files)->accept();
    });
    // The first accept() closed the dialog, so it is shown again for the second round.
    dialog.show();
    dialog.accept();
    // Without this check a file dialog that never asked, and simply saved nothing, would pass.
    QVERIFY(asked);
    QCOMPARE(contents(path), QByteArray("alt"));
}

void WorksheetTest::fileDialogStartsWhereTheLastFileWentAndTheSaveIsTold()
{
    QTemporaryDir folder;
    WorksheetDialog first(page1Sheet());
    QString told;
    // The callback gets the path of the finished file; the window uses it to tell the user.
    first.setOnSaved([&told](const QString &path) { told = path; });
    first.show();
    whenModal<QFileDialog>([&folder](QFileDialog *files) {
        files->setDirectory(folder.path());
        files->selectFile(files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text());
        static_cast<QDialog *>(files)->accept();
    });
    first.accept();
    // The name was taken over as proposed, so the path told is the chosen folder plus that name.
    QCOMPARE(told, folder.filePath(QStringLiteral("Tavelin2-Seite1-A300-B300.pdf")));

    // A new dialog, not the first one again: the folder has to be remembered outside the dialog.
    WorksheetDialog second(page1Sheet());
    second.show();
    QString startedIn;
    whenModal<QFileDialog>([&startedIn](QFileDialog *files) {
        startedIn = files->directory().absolutePath();
        // Cancelling must leave the worksheet dialog open with its choices.
        files->reject();
    });
    second.accept();
    QCOMPARE(startedIn, QDir(folder.path()).absolutePath());
    QVERIFY(second.isVisible()); // nothing saved, nothing told
}

void WorksheetTest::printGoesThroughThePrintDialog()
{
    // Qt on Windows shows the system's own print dialog (PrintDlgEx) inside exec(): reject()
    // cannot close it, and without a printer (Wine has none) it does not open at all.
    if (QSysInfo::productType() == QLatin1String("windows"))
        QSKIP("Windows' print dialog is the system's own, which a test cannot close");
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("no printer is set up here: printing offers the PDF instead, tested on its own");
    WorksheetDialog dialog(page1Sheet());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The choice is made by its shortcut; accept() then takes the path for the output chosen.
    QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(dialog.output(), WorksheetDialog::Output::print);
    bool shown = false;
    // The print dialog is cancelled at once, so no page is ever sent to a printer.
    whenModal<QPrintDialog>([&shown](QPrintDialog *print) {
        shown = true;
        print->reject();
    });
    dialog.accept();
    QVERIFY(shown);
    QVERIFY(dialog.isVisible()); // cancelled: nothing printed, the choice is still there
}

namespace
{

// The worksheet dialog the window has open, once it is up.
WorksheetDialog *openDialog(TForm1 &form)
{
    // The dialog is a child of the window and can exist before it is shown or while it is being
    // closed. It counts only when visible, so callers repeat the call until it is not null.
    auto *dialog = form.findChild<WorksheetDialog *>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

// Without a printer (Wine has none, nor has a Linux machine without CUPS printers) "Drucken …"
// says so and offers the PDF: cancelled, the dialog stays as it was; taken, the file dialog
// proposes the PDF's name, and the version chosen is saved.
void WorksheetTest::withoutAPrinterPrintingOffersThePdfInstead()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is set up here: printing goes through the print dialog");
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A worksheet needs a click first: until then Ctrl+P opens nothing.
    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(openDialog(form));
    // Becomes null if the dialog is deleted, which may happen once it has saved. The last check on
    // it depends on that.
    const QPointer<WorksheetDialog> dialog = openDialog(form);
    QTRY_VERIFY(QApplication::activeWindow() == dialog); // its keys, not the window's
    QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(dialog->output(), WorksheetDialog::Output::print);
    // A choice other than the default, to show later that the saved PDF still follows it after the
    // detour through the message box.
    QTest::keyClick(dialog, Qt::Key_K, Qt::AltModifier); // the class version
    QTRY_COMPARE(dialog->options().version, WorksheetVersion::classroom);
    // The standard OK button, whose label follows the output chosen.
    QPushButton *print = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QCOMPARE(print->text(), QString::fromUtf8("Drucken …"));

    // Prepared before the click, because the click does not return while the message box is open.
    const auto cancelled = formtesting::closeNextMessageBox(QMessageBox::Cancel);
    print->click();
    QVERIFY(cancelled->seen);
    QCOMPARE(cancelled->title, QStringLiteral("Arbeitsblatt drucken"));
    QCOMPARE(cancelled->icon, QMessageBox::Information);
    // The box must use the window's own text size.
    QCOMPARE(cancelled->textPixels, form.font().pixelSize());
    QCOMPARE(cancelled->text, QString::fromUtf8("Dieses Programm findet keinen Drucker."));
    QVERIFY2(cancelled->informativeText.contains(QStringLiteral("als PDF-Datei speichern")),
             qPrintable(cancelled->informativeText));
    QVERIFY(dialog->isVisible());
    // Cancelling must not switch the choice to PDF.
    QCOMPARE(dialog->output(), WorksheetDialog::Output::print);

    QTemporaryDir folder;
    QString offered;
    // Two dialogs follow one click, so both watchers are set first. This one lets the message box
    // pass and acts on the file dialog.
    whenModal<QFileDialog>([&offered, &folder](QFileDialog *files) {
        offered = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        files->setDirectory(folder.path());
        files->selectFile(offered);
        static_cast<QDialog *>(files)->accept();
    });
    const auto taken = formtesting::closeNextMessageBox(QMessageBox::Save);
    print->click();
    QVERIFY(taken->seen);
    // The proposed name ends in .pdf although printing is the chosen output.
    QCOMPARE(offered, QStringLiteral("Tavelin2-Seite1-A300-B300.pdf"));
    const QByteArray pdf = contents(folder.filePath(offered));
    QVERIFY(pdf.startsWith("%PDF"));
    // Either state will do: hidden, or already deleted and therefore null.
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // saved: the dialog has done its work
    // The window's step line confirms the save by the file's name.
    QVERIFY2(find<QLabel>(form, "StepState1")
                 ->text()
                 .startsWith(QString::fromUtf8("Gespeichert: „Tavelin2-Seite1-A300-B300.pdf“")),
             qPrintable(find<QLabel>(form, "StepState1")->text()));
    // A plain return, not a skip: everything up to here has been checked on this platform as well.
    if (!pdfTextReadable())
        return;
    const QStringList pages = pdfPages(pdf, false);
    QVERIFY(pages.first().contains(QStringLiteral("Name:")));    // the class version, then
    QVERIFY(pages.last().contains(QString::fromUtf8("Lösung"))); // its solution
}

namespace
{

// One entry per line of the box. An empty box gives one empty entry, not an empty list.
QStringList lines(QWidget &form, const char *box)
{
    return find<QPlainTextEdit>(form, box)->toPlainText().split('\n');
}

} // namespace

void WorksheetTest::ctrlPOpensTheLatestClickOfThePageInView()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The button and the shortcut follow the same rule: both need a click on the page in view.
    QVERIFY(!find<QPushButton>(form, "Worksheet1")->isEnabled());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier); // no click yet: nothing to print
    QVERIFY(!form.findChild<WorksheetDialog *>());

    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    QVERIFY(find<QPushButton>(form, "Worksheet1")->isEnabled());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(openDialog(form));
    // A copy, so the checks below do not depend on the dialog staying open.
    const ws::Sheet sheet = openDialog(form)->sheet();

    // What the screen shows: the boxes' lines, the marked ones, and their causes.
    QCOMPARE(QString::fromStdString(sheet.title),
             QStringLiteral("Seite 1: plus, minus, mal, geteilt"));
    QCOMPARE(ws::inputLines(sheet), (std::vector<std::string>{"A = 300", "B = 300"}));
    const QStringList memo4 = lines(form, "Memo4");
    // Equal sizes keep the loop below from running past the last line of the box.
    QCOMPARE(memo4.size(), int(sheet.registerLevelResults.size()));
    const QString described = find<QPlainTextEdit>(form, "Memo4")->accessibleDescription();
    // The box has one text block per line, walked in step with the sheet's results.
    QTextBlock block = find<QPlainTextEdit>(form, "Memo4")->document()->firstBlock();
    for (const ws::ResultLine &line : sheet.registerLevelResults) {
        QCOMPARE(QString::fromStdString(line.text), block.text());
        // The window marks a differing line in bold, so the weight of the line's first piece of
        // text tells whether it is marked.
        const bool bold = block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
        QCOMPARE(line.marked, bold);
        block = block.next();
    }
    QCOMPARE(sheet.footnotes.size(), std::size_t(3));
    // The causes are part of the box's description for screen readers, and the worksheet must
    // print the same words.
    for (const std::string &cause : sheet.footnotes)
        QVERIFY2(described.contains(QString::fromStdString(cause)), cause.c_str());
    // The high-level side; only the first five lines of the box are compared.
    QCOMPARE(lines(form, "Memo2").mid(0, 5), (QStringList{"600", "0", "90000", "1", "0"}));
    // Row 11 is div cx and cell 4 is AX, with the decimal value above the bit pattern.
    QCOMPARE(ws::cellsOf(sheet.trace, sheet.trace.rows[11])[4].text, std::string("219\n$00DB"));
    QTest::keyClick(openDialog(form), Qt::Key_Escape);
    // Waits until the closed dialog is gone as a child, since later checks take any such child for
    // a newly opened one.
    QTRY_VERIFY(!form.findChild<WorksheetDialog *>()); // gone once closed
    form.activateWindow();                             // as the desktop does when the dialog closes
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Page 4 in view has no click yet; a new click on page 1 replaces the old one.
    QTest::keyClick(&form, Qt::Key_4, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!form.findChild<WorksheetDialog *>());
    QTest::keyClick(&form, Qt::Key_1, Qt::ControlModifier);
    type(form, "Edit1", "5");
    type(form, "Edit2", "8");
    find<QPushButton>(form, "Button1")->click();
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(openDialog(form));
    // Had the first click been kept, the lines would still say 300.
    QCOMPARE(ws::inputLines(openDialog(form)->sheet()),
             (std::vector<std::string>{"A = 5", "B = 8"}));
    openDialog(form)->reject();
}

void WorksheetTest::thePanelsButtonOpensItByKeyboard()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The page has to be in view before its fields can be typed into.
    QTest::keyClick(&form, Qt::Key_4, Qt::ControlModifier);
    type(form, "Edit6", "3");
    type(form, "Edit7", "0");
    find<QPushButton>(form, "Button4")->click();
    auto *button = find<QPushButton>(form, "Worksheet4");
    QVERIFY(button->isEnabled());
    // The button needs a name for screen readers, and its description has to mention the shortcut.
    QVERIFY(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty());
    QVERIFY(button->accessibleDescription().contains(QStringLiteral("Strg+P")));

    // Space and Return both have to press the button, each in a round of its own.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // Repeated in each round, because the dialog took the focus in the one before.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, key);
        QTRY_VERIFY(openDialog(form));
        const ws::Sheet sheet = openDialog(form)->sheet();
        QCOMPARE(QString::fromStdString(sheet.title), QStringLiteral("Seite 4: Potenzrechnung"));
        // Exponent 0 means 2^32 passes, one more than 32 bits can hold, so the count has to be 64
        // bits wide.
        QCOMPARE(sheet.trace.passes, std::uint64_t(4294967296));
        QVERIFY(std::any_of(
            sheet.trace.rows.begin(), sheet.trace.rows.end(),
            [](const ws::TraceRow &row) { return row.kind == ws::TraceRow::Kind::LeftOut; }));
        openDialog(form)->reject();
        // Without this wait the second round could find the dialog of the first and pass without
        // opening one.
        QTRY_VERIFY(!form.findChild<WorksheetDialog *>());
    }
}

QTEST_MAIN(WorksheetTest)
#include "worksheet_window_test.moc"
