// The own-version window in the real form: opened from a page's step panel, typed into, run with
// F5, a suggestion taken and undone, an error line, a long run cancelled, and .asm files that
// cannot be opened.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "closenext.h"
#include "formtesting.h"
#include "listingeditor.h"
#include "ownversionwindow.h"
#include "pages/pages.h"
#include "tavelin2.h"
#include "zoom.h"

using formtesting::closeNextMessageBox;
using formtesting::find;
using formtesting::SeenMessageBox;
using formtesting::type;

namespace
{

ListingEditor *editorOf(OwnVersionWindow *window)
{
    return find<ListingEditor>(*window, "OwnEditor");
}

// Opens page `page`'s own-version window with its key, as a user would.
OwnVersionWindow *open(TForm1 &form, int page)
{
    form.show();
    if (!QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }))
        qFatal("the form never became active");
    QTest::keyClick(&form, Qt::Key(Qt::Key_0 + page), Qt::ControlModifier);
    // from a field of the page, which takes keys of its own
    QWidget *field = form.findChild<QLineEdit *>(
        QString::fromUtf8(tavelin::pages::all()[std::size_t(page - 1)].fields.front().control));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    auto *window = form.findChild<OwnVersionWindow *>(QStringLiteral("OwnVersion%1").arg(page));
    if (!window)
        qFatal("no own-version window for page %d", page);
    // its keys answer once the application has it as the active window
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        qFatal("the own-version window never became active");
    if (QApplication::focusWidget() != editorOf(window))
        qFatal("the own-version window opens with the focus elsewhere than in its editor");
    return window;
}

// F5 in the editor, and wait for the run to end.
void calculate(OwnVersionWindow *window)
{
    QLabel *numbers = find<QLabel>(*window, "OwnNumbers");
    numbers->clear();
    QTest::keyClick(editorOf(window), Qt::Key_F5);
    QTRY_VERIFY(!numbers->text().isEmpty());
}

// Each result row: "x4 1 1 gleich".
QStringList results(OwnVersionWindow *window)
{
    auto *table = find<QTableWidget>(*window, "OwnResults");
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Replaces the editor's text by typing it, line by line.
void typeListing(OwnVersionWindow *window, const QString &text)
{
    ListingEditor *editor = editorOf(window);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, lines[i]);
    }
}

QString label(OwnVersionWindow *window, const char *name)
{
    return find<QLabel>(*window, name)->text();
}

} // namespace

class OwnVersionWindowTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void suggestionMakesTheQuotientAgree()
    {
        TForm1 form;
        type(form, "Edit1", QStringLiteral("300"));
        type(form, "Edit2", QStringLiteral("300"));
        OwnVersionWindow *window = open(form, 1);
        QVERIFY(window->isVisible());
        const QString listing = QString::fromStdString(
            tavelin::listings::text(tavelin::pages::arithmetic.registerLevel()));
        QCOMPARE(editorOf(window)->toPlainText(), listing);
        QVERIFY(editorOf(window)->font() == find<QPlainTextEdit>(form, "Memo3")->font());

        calculate(window);
        QCOMPARE(results(window),
                 QStringList({"x1 600 600 gleich", "x2 0 0 gleich", "x3 24464 90000 anders",
                              "x4 219 1 anders", "x5 136 0 anders"}));
        QVERIFY(label(window, "OwnNumbers").contains(QStringLiteral("A = 300, B = 300")));
        QVERIFY(label(window, "OwnNotes").contains(QStringLiteral("90000")));
        QCOMPARE(find<QLabel>(*window, "OwnValue1_AX")->text(), QStringLiteral("?"));

        auto *suggestion = find<QPushButton>(*window, "OwnSuggestion1");
        QVERIFY(suggestion->isEnabled());
        suggestion->click();
        QVERIFY(
            editorOf(window)->toPlainText().contains(QStringLiteral("    mov dx, 0\n    div cx")));
        QVERIFY(editorOf(window)->changedLines() == std::vector<int>{12});
        QVERIFY(!suggestion->isEnabled()); // taken
        calculate(window);
        QCOMPARE(results(window),
                 QStringList({"x1 600 600 gleich", "x2 0 0 gleich", "x3 24464 90000 anders",
                              "x4 1 1 gleich", "x5 0 0 gleich"}));
        QCOMPARE(label(window, "OwnError"), QString());
        // the fields were read, not changed
        QCOMPARE(find<QLineEdit>(form, "Edit2")->text(), QStringLiteral("300"));

        editorOf(window)->undo();
        QCOMPARE(editorOf(window)->toPlainText(), listing);
        QVERIFY(suggestion->isEnabled());
        typeListing(window, QStringLiteral("asm"));
        find<QPushButton>(*window, "OwnReset")->click();
        QCOMPARE(editorOf(window)->toPlainText(), listing);
        editorOf(window)->undo(); // the reset too
        QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("asm"));
    }

    void errorLineAndStepping()
    {
        TForm1 form;
        type(form, "Edit6", QStringLiteral("abc")); // read as the click reads it: 0
        type(form, "Edit7", QStringLiteral("3"));
        OwnVersionWindow *window = open(form, 4);
        // before the first run the panel names this window's button, not the page's Start
        QCOMPARE(find<QLabel>(*window, "OwnStepCounter4")->text(),
                 QString::fromUtf8("Erst Rechnen drücken"));
        typeListing(window, QStringLiteral("asm\n   mov eax, 1\n   mov erg, ebz\nend"));
        calculate(window);
        QVERIFY(label(window, "OwnError").startsWith(QStringLiteral("Zeile 3, Spalte ")));
        QCOMPARE(editorOf(window)->errorLine(), 2);

        typeListing(window, QStringLiteral("asm\n   mov eax, 7\n   mov erg, eax\nend"));
        calculate(window);
        QCOMPARE(label(window, "OwnError"), QString());
        QCOMPARE(editorOf(window)->errorLine(), -1);
        QCOMPARE(results(window), QStringList({"erg 7 0 anders"}));
        QVERIFY(label(window, "OwnNumbers").contains(QStringLiteral("basis = 0, expon = 3")));
        QCOMPARE(find<QLineEdit>(form, "Edit6")->text(), QStringLiteral("abc"));
        QTest::keyClick(window, Qt::Key_F10, Qt::ControlModifier);
        QCOMPARE(find<QLabel>(*window, "OwnStepCounter4")->text(),
                 QStringLiteral("Schritt 2 von 2"));
        QCOMPARE(find<QLabel>(*window, "OwnValue4_EAX")->text(), QStringLiteral("7 $00000007"));
    }

    void cancelLeavesTheWindowAsBefore()
    {
        TForm1 form;
        type(form, "Edit5", QStringLiteral("5"));
        OwnVersionWindow *window = open(form, 3);
        calculate(window);
        const QStringList before = results(window);
        QCOMPARE(before.size(), 5);
        QCOMPARE(before.back(), QStringLiteral("x[5] 0 5 anders")); // the shown loop stops at 4
        const QString numbers = label(window, "OwnNumbers");
        const QString endless =
            QStringLiteral("asm\nmov ebx, 0\n@1:\ninc ebx\nxor eax, ebx\njmp @1\nend");
        typeListing(window, endless);
        QTest::keyClick(editorOf(window), Qt::Key_F5);
        QVERIFY(window->running());
        QVERIFY(editorOf(window)->isReadOnly());
        auto *progress = find<QProgressBar>(*window, "OwnProgress");
        QTRY_VERIFY(progress->format().contains(QStringLiteral("Schritte")));
        find<QPushButton>(*window, "OwnCancel")->click();
        QTRY_VERIFY(!window->running());
        QCOMPARE(results(window), before);
        QCOMPARE(label(window, "OwnNumbers"), numbers);
        QVERIFY(!editorOf(window)->isReadOnly());
        QVERIFY(!progress->isVisible());
        QCOMPARE(editorOf(window)->toPlainText(), endless);
    }

    void filesThatCannotBeOpenedChangeNothing()
    {
        TForm1 form;
        OwnVersionWindow *window = open(form, 2);
        QTemporaryDir dir;
        const auto write = [&dir](const char *name, const QByteArray &bytes) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        const struct {
            QString path;
            const char *says;
        } refused[] = {
            {write("gross.asm", QByteArray(64 * 1024 + 1, 'a')), "größer als 64 KB"},
            {write("bild.asm", QByteArray("asm\n\0\x89PNG", 9)), "keine Textdatei"},
            {write("steuer.asm", QByteArray("mov ax, A ; \x1B[0m")), "Steuerzeichen U+001B"},
            {dir.filePath(QStringLiteral("fehlt.asm")), "gibt es nicht"},
            {dir.path(), "Ordner"},
        };
        const QString listing = editorOf(window)->toPlainText();
        for (const auto &file : refused) {
            const auto seen = closeNextMessageBox();
            QVERIFY(!window->openFile(file.path));
            QTRY_VERIFY(seen->seen);
            QVERIFY2(seen->text.contains(QString::fromUtf8(file.says)), qPrintable(seen->text));
            QCOMPARE(editorOf(window)->toPlainText(), listing);
        }
        // Notepad's Windows-1252 is read as such
        QVERIFY(window->openFile(write("latin1.asm", QByteArray("mov ax, A ; f\xFCr"))));
        QCOMPARE(editorOf(window)->toPlainText(), QString::fromUtf8("mov ax, A ; für"));
        // exactly 64 KB is still read, and what is saved is opened again as it was
        const QString ok =
            write("ok.asm", "asm\r\n   mov ax, 1\r\nend" + QByteArray(64 * 1024 - 23, ' '));
        QVERIFY(window->openFile(ok));
        QVERIFY(
            editorOf(window)->toPlainText().startsWith(QStringLiteral("asm\n   mov ax, 1\nend")));
        typeListing(window, QStringLiteral("asm\n   ja @1\n   @1:\nend"));
        QVERIFY(window->saveFile(dir.filePath(QStringLiteral("abgabe.asm"))));
        typeListing(window, QString());
        QVERIFY(window->openFile(dir.filePath(QStringLiteral("abgabe.asm"))));
        QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("asm\n   ja @1\n   @1:\nend"));
    }

    // The panel steps only a run of the text beside it: an edit, or a text that does not
    // assemble, clears it and says how to get a run again.
    void editingClearsThePanel()
    {
        TForm1 form;
        type(form, "Edit5", QStringLiteral("5"));
        OwnVersionWindow *window = open(form, 3);
        calculate(window);
        auto *counter = find<QLabel>(*window, "OwnStepCounter3");
        QTest::keyClick(window, Qt::Key_F10);
        QCOMPARE(counter->text(), QStringLiteral("Schritt 1 von 28"));
        QCOMPARE(label(window, "OwnValue3_EDI"), QStringLiteral("0 $00000000"));
        const QString hint = QString::fromUtf8("Erst Rechnen (F5), dann Schritte");

        QTest::keyClicks(editorOf(window), QStringLiteral(" "));
        QCOMPARE(counter->text(), hint);
        QCOMPARE(label(window, "OwnValue3_EDI"), QStringLiteral("?"));
        QVERIFY(!find<QPushButton>(*window, "OwnStepForward3")->isEnabled());
        QTest::keyClick(window, Qt::Key_F10); // nothing left to step
        QCOMPARE(counter->text(), hint);

        calculate(window);
        QCOMPARE(counter->text(), QStringLiteral("Schritt 0 von 28"));
        typeListing(window, QStringLiteral("asm\n   mov edi, offset y\nend"));
        calculate(window);
        QVERIFY(!label(window, "OwnError").isEmpty());
        QCOMPARE(counter->text(), hint);
        QTest::keyClick(window, Qt::Key_F10, Qt::ControlModifier);
        QCOMPARE(counter->text(), hint);
    }

    // Ende on the pupil's 10^8 passes of `loop`, and on an endless inc/jmp run to the step
    // limit: the window answers at once, and keeps answering single steps near the end.
    void endOfALongRunAnswersAtOnce()
    {
        TForm1 form;
        OwnVersionWindow *window = open(form, 3);
        auto *counter = find<QLabel>(*window, "OwnStepCounter3");
        const struct {
            QString text, end;
        } runs[] = {
            {QStringLiteral("asm\n   mov ecx, 100000000\n   @x:\n   loop @x\nend"),
             QStringLiteral("Schritt 100000001 von 100000001")},
            {QStringLiteral("asm\n   mov ax, 0\n   @x:\n   inc ax\n   jmp @x\nend"),
             QStringLiteral("Schritt 1000000000 von 1000000000")},
        };
        for (const auto &run : runs) {
            typeListing(window, run.text);
            QLabel *numbers = find<QLabel>(*window, "OwnNumbers");
            numbers->clear();
            QTest::keyClick(editorOf(window), Qt::Key_F5);
            // The endless run interprets 10^9 instructions: seconds, minutes under the sanitizers.
            QTRY_VERIFY_WITH_TIMEOUT(!numbers->text().isEmpty(), 300000);
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(window, Qt::Key_F10, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
            QTest::keyClick(window, Qt::Key_F10);
            const qint64 took = clock.elapsed();
            QCOMPARE(counter->text(), run.end);
            qInfo("Ende, Zurück, Schritt: %lld ms", took);
            QVERIFY2(took < 2000, qPrintable(QString::number(took)));
        }
    }

    // The window takes on the main window's zoom, also when it is opened at one, and takes the
    // zoom keys itself; the editor's font grows with the rest, from the page's at 100 %.
    void followsTheZoom()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (int i = 0; i < 4; ++i) // 125, 150, 175, 200
            QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
        const QFont listing = zoom::baseFont(find<QPlainTextEdit>(form, "Memo12"));
        OwnVersionWindow *window = open(form, 3);
        auto *calculateButton = find<QPushButton>(*window, "OwnCalculate");
        const QFont atHundred = QApplication::font();
        const auto grown = [](const QFont &font, const QFont &base) {
            return font.pixelSize() > 0 ? font.pixelSize() == zoom::scaled(base.pixelSize(), 200)
                                        : qFuzzyCompare(font.pointSizeF(), 2 * base.pointSizeF());
        };
        QVERIFY(grown(calculateButton->font(), atHundred));
        QVERIFY(grown(editorOf(window)->font(), listing));
        QCOMPARE(window->width(), zoom::scaled(940, 200));

        // the line numbers' margin grows with the font, and the text starts right of it
        QFont heavy = editorOf(window)->font();
        heavy.setBold(true);
        const int numbers = QFontMetrics(heavy).horizontalAdvance(QStringLiteral("+99"));
        QVERIFY2(editorOf(window)->viewport()->x() >= editorOf(window)->frameWidth() + numbers,
                 qPrintable(QString::number(editorOf(window)->viewport()->x())));

        QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier); // its own keys
        QCOMPARE(calculateButton->font().pointSizeF(), atHundred.pointSizeF());
        QCOMPARE(editorOf(window)->font(), listing);

        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(calculateButton->font().pointSizeF() > atHundred.pointSizeF());
        QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(calculateButton->font().pointSizeF(), atHundred.pointSizeF());

        QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier); // the main window's, again
        QVERIFY(calculateButton->font().pointSizeF() > atHundred.pointSizeF());
        // the focus ring is on the control with the focus, as in the main window
        auto *close = find<QPushButton>(*window, "OwnClose");
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        close->setFocus(Qt::TabFocusReason);
        const auto ringed = [window](QWidget *control) {
            for (QFocusFrame *ring : window->findChildren<QFocusFrame *>())
                if (ring->parentWidget() == control && ring->isVisible())
                    return true;
            return false;
        };
        QTRY_VERIFY(ringed(close));
    }

    // Escape, Ctrl+W and "Schließen" close the window; with a text not saved, they ask first,
    // and "Offen lassen" keeps it open.
    void closesByKeyAndButton()
    {
        TForm1 form;
        OwnVersionWindow *window = open(form, 2);
        const auto reopen = [&form] {
            form.activateWindow(); // as the desktop gives it back once the other has gone
            return open(form, 2);
        };
        QTest::keyClick(editorOf(window), Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible()); // the page's listing as it was: nothing to ask

        window = reopen();
        QTest::keyClick(editorOf(window), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!window->isVisible());

        window = reopen();
        find<QPushButton>(*window, "OwnClose")->click();
        QTRY_VERIFY(!window->isVisible());

        window = reopen();
        QTest::keyClicks(editorOf(window), QStringLiteral("; mein Versuch"));
        std::shared_ptr<const SeenMessageBox> seen = closeNextMessageBox(QMessageBox::No);
        QTest::keyClick(editorOf(window), Qt::Key_Escape);
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->text,
                 QString::fromUtf8("Die eigene Fassung ist nicht gespeichert. Das Fenster "
                                   "trotzdem schließen?"));
        QVERIFY(window->isVisible());
        window->activateWindow(); // back from the question
        QVERIFY(QTest::qWaitForWindowActive(window));
        seen = closeNextMessageBox(QMessageBox::Yes);
        QTest::keyClick(editorOf(window), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(seen->seen);
        QTRY_VERIFY(!window->isVisible());
        window = reopen(); // the text is still there
        QVERIFY(editorOf(window)->toPlainText().contains(QStringLiteral("; mein Versuch")));

        QTemporaryDir dir; // saved, it closes without asking
        QVERIFY(window->saveFile(dir.filePath(QStringLiteral("versuch.asm"))));
        find<QPushButton>(*window, "OwnClose")->click();
        QTRY_VERIFY(!window->isVisible());
    }

    // F1 explains the learner's line at the caret from its words, whichever registers it names;
    // Escape then closes the help, not the window.
    void f1ExplainsTheLineAtTheCaret()
    {
        TForm1 form;
        OwnVersionWindow *window = open(form, 3);
        typeListing(window, QStringLiteral("asm\n  @a: xor  esi, esi ; Zahl\n  mov bh, dl\nend"));
        QTextCursor caret = editorOf(window)->textCursor();
        caret.setPosition(editorOf(window)->document()->findBlockByNumber(1).position() + 6);
        editorOf(window)->setTextCursor(caret);
        QTest::keyClick(editorOf(window), Qt::Key_F1);
        QTRY_VERIFY(QToolTip::isVisible());
        const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
        QVERIFY2(
            shown.startsWith(QString::fromUtf8("xor esi, esi: Verknüpft den ersten Operanden")),
            qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("ESI ist ein 32-Bit-Register")));

        // the help follows the caret to the next line
        QTest::keyClick(editorOf(window), Qt::Key_Down);
        QTRY_VERIFY(QTextDocumentFragment::fromHtml(QToolTip::text())
                        .toPlainText()
                        .contains(QStringLiteral("BH ist das obere Byte von BX")));
        QTest::keyClick(editorOf(window), Qt::Key_Escape);
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(OwnVersionWindowTest)
#include "ownversion_window_test.moc"
