// The teaching layer in the real window: marks after a click, tooltips, keys, accessible names.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "boxmarks.h"
#include "closenext.h"
#include "formtesting.h"
#include "pagecontrol.h"
#include "tavelin2.h"
#include "zoom.h"

using formtesting::find;
using formtesting::marksOf;
using formtesting::type;

namespace
{

bool isBold(const QTextBlock &block)
{
    const QTextFragment first = block.begin().fragment();
    return first.isValid() && first.charFormat().fontWeight() == QFont::Bold;
}

// The line numbers of a box that are marked: bold on a tint. A bold line without its tint, or
// the reverse, fails the check.
QList<int> markedLines(const QPlainTextEdit *box)
{
    QList<int> bold, tinted;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        if (isBold(block))
            bold << block.blockNumber();
    }
    for (const auto &selection : box->extraSelections()) {
        if (selection.format.intProperty(LineMarks::layerProperty) ==
            int(LineMarks::Layer::difference))
            tinted << selection.cursor.block().blockNumber();
    }
    if (bold != tinted)
        qWarning() << "bold lines" << bold << "tinted lines" << tinted;
    return bold == tinted ? bold : QList<int>{-1};
}

// The lines of a box shown in a muted colour, and that colour; only the colour, nothing else.
QList<int> mutedLines(const QPlainTextEdit *box, QColor *colour = nullptr)
{
    QList<int> lines;
    for (const auto &muted : marksOf(box, LineMarks::Layer::earlier)) {
        if (muted.format.background().style() != Qt::NoBrush ||
            muted.format.hasProperty(QTextFormat::FontWeight))
            return {-1};
        if (colour)
            *colour = muted.format.foreground().color();
        const QTextDocument *document = box->document();
        const int first = document->findBlock(muted.cursor.selectionStart()).blockNumber();
        const int last = document->findBlock(muted.cursor.selectionEnd()).blockNumber();
        for (int line = first; line <= last; ++line)
            lines << line;
    }
    return lines;
}

QList<int> range(int first, int last)
{
    QList<int> lines;
    for (int line = first; line <= last; ++line)
        lines << line;
    return lines;
}

// Whether a box shows its lines `first` to `last` whole.
bool shows(const QPlainTextEdit *box, int first, int last)
{
    const QRect top = box->cursorRect(QTextCursor(box->document()->findBlockByNumber(first)));
    const QRect bottom = box->cursorRect(QTextCursor(box->document()->findBlockByNumber(last)));
    return top.top() >= 0 && bottom.bottom() <= box->viewport()->height();
}

QString toolTipOver(QPlainTextEdit *box, int line, const QString &word)
{
    QTextCursor cursor(box->document()->findBlockByNumber(line));
    cursor.setPosition(cursor.block().position() + cursor.block().text().indexOf(word) + 1);
    const QPoint pos = box->cursorRect(cursor).center();
    QHelpEvent event(QEvent::ToolTip, pos, box->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(box->viewport(), &event);
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText()
                                 : QString();
}

} // namespace

class TeachingLayerTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void page1MarksTheLinesThatDifferAndExplainsThem();
    void aNewClickClearsTheOldMarks();
    void page2And4MarkTheirResultLine();
    void listingLinesAndNumbersExplainThemselves();
    void enterStartsAndCtrlKeysSwitchPages();
    void everyFieldAndBoxHasAnAccessibleName();
    void causesReachTheKeyboardAndTheScreenReader();
    void latestClickStandsOut();
    void caretLineIsShownBesideTheMarks();
    void f1HelpClosesOnEscapeAndFollowsTheCaret();
    void theDescriptionNamesEachLineOnce();
    void timeLinesSayWhatTheyMeasure();
};

void TeachingLayerTest::page1MarksTheLinesThatDifferAndExplainsThem()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    QTRY_COMPARE(markedLines(memo4), QList<int>({2, 3, 4}));
    const QString divide = toolTipOver(memo4, 3, "219");
    QVERIFY2(divide.startsWith("Der Befehl div cx") &&
                 divide.contains("65836 div 300 = 219 Rest 136"),
             qPrintable(divide));
    QVERIFY(divide.contains("16 Bit hexadezimal: $00DB"));
    QCOMPARE(toolTipOver(memo4, 0, "600").section("\n", 0, 0),
             QString("16 Bit hexadezimal: $0258")); // unmarked: only the readings
}

void TeachingLayerTest::aNewClickClearsTheOldMarks()
{
    TForm1 form;
    form.show();
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    type(form, "Edit1", "5");
    type(form, "Edit2", "8");
    find<QPushButton>(form, "Button1")->click();
    QTRY_COMPARE(markedLines(memo4), QList<int>({1}));
    find<QPushButton>(form, "Button1")->click(); // the same numbers again: marked again
    QTRY_COMPARE(markedLines(memo4), QList<int>({1}));
    type(form, "Edit1", "8");
    type(form, "Edit2", "5");
    find<QPushButton>(form, "Button1")->click();
    QTRY_COMPARE(markedLines(memo4), QList<int>());
}

void TeachingLayerTest::page2And4MarkTheirResultLine()
{
    TForm1 form;
    form.show();
    type(form, "Edit3", "8");
    type(form, "Edit4", "5");
    find<QPushButton>(form, "Button2")->click();
    type(form, "Edit3", "40000");
    find<QPushButton>(form, "Button2")->click();
    auto *memo8 = find<QPlainTextEdit>(form, "Memo8");
    QTRY_COMPARE(markedLines(memo8), QList<int>({1}));
    QVERIFY(markedLines(find<QPlainTextEdit>(form, "Memo6")).isEmpty());
    type(form, "Edit3", "7");
    find<QPushButton>(form, "Button2")->click(); // the old line is unmarked, the new one plain
    QTRY_COMPARE(markedLines(memo8), QList<int>());
    QCOMPARE(memo8->toPlainText(), QString("X1 = 1\nX1 = 2\nX1 = 1"));

    type(form, "Edit6", "2");
    type(form, "Edit7", "0");
    find<QPushButton>(form, "Button4")->click();
    QTRY_COMPARE(markedLines(find<QPlainTextEdit>(form, "Memo16")), QList<int>({2}));
    type(form, "Edit7", "abc"); // reads as 0, like the handler: 3 comes back to 1 after 2^32
    type(form, "Edit6", "3");
    find<QPushButton>(form, "Button4")->click();
    // Nothing is marked: both columns agree on every line. The line that shows expon = 0 carries
    // the failed conversion as its cause, the sentence the reason why it agrees, both unmarked.
    auto *memo16 = find<QPlainTextEdit>(form, "Memo16");
    QTRY_VERIFY(toolTipOver(memo16, 1, "0").contains(QString::fromUtf8("„abc“")));
    QCOMPARE(markedLines(memo16), QList<int>());
    QVERIFY(toolTipOver(memo16, 1, "0").contains("expon = 0"));
    QVERIFY(
        toolTipOver(memo16, 2, "hoch").contains(QString::fromUtf8("aus verschiedenen Gründen")));
}

void TeachingLayerTest::listingLinesAndNumbersExplainThemselves()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *memo3 = find<QPlainTextEdit>(form, "Memo3");
    QVERIFY(toolTipOver(memo3, 9, "mul").startsWith(QString::fromUtf8("mul cx: DX:AX := AX · CX")));
    QVERIFY(toolTipOver(find<QPlainTextEdit>(form, "Memo14"), 4, "mul")
                .startsWith(QString::fromUtf8("mul basis: EDX:EAX := EAX · basis")));
    auto *edit1 = find<QLineEdit>(form, "Edit1");
    edit1->setText("-3");
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), edit1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit1, &event);
    QVERIFY(QToolTip::isVisible());
    const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    QVERIFY(shown.contains(QString::fromUtf8("16 Bit mit Vorzeichen: −3")));
    QVERIFY(shown.contains("32 Bit ohne Vorzeichen: 4294967293"));

    // A listing box is editable: a line has the page's help only while it reads as the table's
    // line at its place; otherwise it is a learner's line, helped from its words. A line typed
    // above moves every line of the listing down by one.
    QTextCursor(memo3->document()).insertText("; eigene Zeile\n");
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QString moved = toolTipOver(memo3, 10, "mul");
    QVERIFY2(moved.startsWith(QString::fromUtf8("mul cx: Multipliziert ohne Vorzeichen")),
             qPrintable(moved));
    QVERIFY(moved.contains(QString::fromUtf8("CX ist die untere Hälfte von ECX")));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(toolTipOver(memo3, 0, "eigene"), QString());
}

void TeachingLayerTest::enterStartsAndCtrlKeysSwitchPages()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *pages = find<PageControl>(form, "PageControl1");
    QTest::keyClick(find<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    QCOMPARE(find<QPlainTextEdit>(form, "Memo2")->blockCount(), 5);

    QTest::keyClick(&form, Qt::Key_4, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 3);
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 0);
    QTest::keyClick(&form, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), 3);
    QTest::keyClick(&form, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 1);
}

void TeachingLayerTest::everyFieldAndBoxHasAnAccessibleName()
{
    TForm1 form;
    const auto fields = form.findChildren<QLineEdit *>();
    const auto boxes = form.findChildren<QPlainTextEdit *>();
    QCOMPARE(fields.size() + boxes.size(), 7 + 16);
    for (QWidget *widget : QList<QWidget *>(fields.begin(), fields.end()) +
                               QList<QWidget *>(boxes.begin(), boxes.end())) {
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!widget->accessibleDescription().isEmpty(), qPrintable(widget->objectName()));
    }
}

// After 300/300 the register box's description carries the causes, and F1 with the caret on the
// marked quotient line shows its cause, as hovering would; Shift+F1 in a reset field says why.
void TeachingLayerTest::causesReachTheKeyboardAndTheScreenReader()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    const QString ownDescription = memo4->accessibleDescription();
    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    QTRY_VERIFY(memo4->accessibleDescription().contains(QString::fromUtf8("Zeile 4 zeigt „219“.")));
    const QString described = memo4->accessibleDescription();
    QVERIFY2(described.startsWith(ownDescription), qPrintable(described));
    for (const char *fact :
         {"Zeile 3 zeigt „24464“.", "mov x3, ax speichert nur AX", "65836 div 300 = 219 Rest 136",
          "Zeile 5 zeigt „136“.", "300 mod 300 = 0"})
        QVERIFY2(described.contains(QString::fromUtf8(fact)), fact);
    QVERIFY(!described.contains("Zeile 1 zeigt")); // 600 agrees

    QTextCursor caret(memo4->document()->findBlockByNumber(3));
    memo4->setTextCursor(caret);
    QTest::keyClick(memo4, Qt::Key_F1);
    QVERIFY(QToolTip::isVisible());
    const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    QVERIFY2(shown.startsWith("Der Befehl div cx") &&
                 shown.contains("65836 div 300 = 219 Rest 136"),
             qPrintable(shown));
    QVERIFY(shown.contains("16 Bit hexadezimal: $00DB")); // the caret stands before 219
    QToolTip::hideText();

    type(form, "Edit1", "abc");
    type(form, "Edit2", "7");
    find<QPushButton>(form, "Button1")->click();
    QTRY_VERIFY(memo4->accessibleDescription().contains(QString::fromUtf8("„abc“")));
    auto *edit1 = find<QLineEdit>(form, "Edit1");
    QCOMPARE(edit1->text(), QString("1"));
    QTest::keyClick(edit1, Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(QToolTip::isVisible());
    const QString field = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    QVERIFY2(field.contains("A = 0") && field.contains("16 Bit ohne Vorzeichen: 1"),
             qPrintable(field));
    QTest::keyClicks(edit1, "2"); // once edited, the field no longer carries the old cause
    QTest::keyClick(edit1, Qt::Key_F1);
    QVERIFY(!QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().contains("A = 0"));
    QToolTip::hideText();

    // B = 0 stops the click before the register lines: the box still shows the last click that
    // got to the end, and its description says so instead of "nothing differs".
    type(form, "Edit2", "0");
    const auto box = formtesting::closeNextMessageBox();
    find<QPushButton>(form, "Button1")->click();
    QTRY_VERIFY(box->seen);
    const QString stopped = memo4->accessibleDescription();
    QVERIFY2(stopped.contains(QString::fromUtf8("„Division durch Null“")) &&
                 stopped.contains("Werte des letzten Klicks, der bis zum Ende lief") &&
                 !stopped.contains("weicht"),
             qPrintable(stopped));
}

// In the boxes that keep every click, the earlier clicks' lines are muted and the latest click's
// are shown, at every zoom; boxes the click cleared have nothing muted.
void TeachingLayerTest::latestClickStandsOut()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *memo2 = find<QPlainTextEdit>(form, "Memo2");
    for (const char *a : {"8", "300", "65535"}) {
        type(form, "Edit1", a);
        find<QPushButton>(form, "Button1")->click();
    }
    QCOMPARE(memo2->blockCount(), 15);
    QColor muted;
    QCOMPARE(mutedLines(memo2, &muted), range(0, 9));
    QVERIFY(muted != memo2->palette().color(QPalette::Text));
    QVERIFY(shows(memo2, 10, 14));
    QVERIFY(!shows(memo2, 0, 14)); // the box is too small for all three clicks
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    QVERIFY(mutedLines(memo4).isEmpty()); // cleared by each click

    // B = 0 stops the click before the register-level lines: Memo4's values are the last click's,
    // muted as an earlier click's, and the step panel says that the listing did not run.
    type(form, "Edit2", "0");
    const auto stopped = formtesting::closeNextMessageBox();
    find<QPushButton>(form, "Button1")->click();
    QTRY_VERIFY(stopped->seen);
    QCOMPARE(mutedLines(memo4), range(0, 4));
    QVERIFY2(find<QLabel>(form, "StepState1")
                 ->text()
                 .contains(QString::fromUtf8("die Assembler-Befehle laufen gar nicht")),
             qPrintable(find<QLabel>(form, "StepState1")->text()));
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    QVERIFY(mutedLines(memo4).isEmpty());
    QVERIFY(find<QLabel>(form, "StepState1")->text().isEmpty());
    QCOMPARE(mutedLines(memo2), range(0, 17)); // 15 + 3 lines before the latest click's 5

    auto *zoom = form.findChild<Zoom *>();
    for (int percent : {200, 125}) {
        QVERIFY(zoom->zoomTo(percent, QRect(0, 0, 3840, 2160)));
        QTRY_VERIFY(shows(memo2, 18, 22));
        QCOMPARE(mutedLines(memo2), range(0, 17));
    }

    // Page 2: both boxes keep every click; the latest line keeps its mark.
    QTest::keyClick(&form, Qt::Key_2, Qt::ControlModifier);
    type(form, "Edit3", "8");
    type(form, "Edit4", "5");
    find<QPushButton>(form, "Button2")->click();
    type(form, "Edit3", "40000");
    find<QPushButton>(form, "Button2")->click();
    auto *memo8 = find<QPlainTextEdit>(form, "Memo8");
    QCOMPARE(mutedLines(find<QPlainTextEdit>(form, "Memo6")), QList<int>({0}));
    QCOMPARE(mutedLines(memo8), QList<int>({0}));
    QCOMPARE(markedLines(memo8), QList<int>({1}));
    QCOMPARE(memo8->toPlainText(), QString("X1 = 1\nX1 = 2"));

    // Page 3: the time lines under "Zeit =" likewise.
    QTest::keyClick(&form, Qt::Key_3, Qt::ControlModifier);
    type(form, "Edit5", "10");
    for (int click = 0; click < 2; ++click)
        find<QPushButton>(form, "Button3")->click();
    for (const char *name : {"Memo10", "Memo12"}) {
        auto *box = find<QPlainTextEdit>(form, name);
        QCOMPARE(mutedLines(box), range(0, box->blockCount() - 2));
        QVERIFY(shows(box, box->blockCount() - 1, box->blockCount() - 1));
    }
}

// In the box with the focus, the line at the caret has a faint band of its own, under the marks:
// a marked line keeps its mark, and the band goes with the focus.
void TeachingLayerTest::caretLineIsShownBesideTheMarks()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    QTRY_COMPARE(markedLines(memo4), QList<int>({2, 3, 4}));
    QVERIFY(marksOf(memo4, LineMarks::Layer::caret).isEmpty());

    memo4->setFocus(Qt::TabFocusReason);
    memo4->setTextCursor(QTextCursor(memo4->document()->findBlockByNumber(1)));
    const auto band = marksOf(memo4, LineMarks::Layer::caret);
    QCOMPARE(band.size(), 1);
    QCOMPARE(band[0].cursor.block().blockNumber(), 1);
    QVERIFY(band[0].format.property(QTextFormat::FullWidthSelection).toBool());
    const QColor bandColour = band[0].format.background().color();
    const QColor tint = marksOf(memo4, LineMarks::Layer::difference)[0].format.background().color();
    QVERIFY(bandColour != tint && bandColour != memo4->palette().color(QPalette::Base));
    // Drawn before the marks, so that a marked line keeps its look with the caret on it.
    const auto all = memo4->extraSelections();
    QCOMPARE(all.first().format.intProperty(LineMarks::layerProperty),
             int(LineMarks::Layer::caret));
    QTest::keyClick(memo4, Qt::Key_Down);
    QCOMPARE(marksOf(memo4, LineMarks::Layer::caret)[0].cursor.block().blockNumber(), 2);
    QCOMPARE(markedLines(memo4), QList<int>({2, 3, 4}));

    // On a listing, beside the step mark.
    auto *memo3 = find<QPlainTextEdit>(form, "Memo3");
    memo3->setFocus(Qt::TabFocusReason);
    QVERIFY(marksOf(memo4, LineMarks::Layer::caret).isEmpty());
    memo3->setTextCursor(QTextCursor(memo3->document()->findBlockByNumber(9)));
    QCOMPARE(marksOf(memo3, LineMarks::Layer::step)[0].cursor.block().blockNumber(), 1);
    QCOMPARE(marksOf(memo3, LineMarks::Layer::caret)[0].cursor.block().blockNumber(), 9);
    QVERIFY(marksOf(memo3, LineMarks::Layer::caret)[0].format.background().color() !=
            marksOf(memo3, LineMarks::Layer::step)[0].format.background().color());
    QTest::keyClick(&form, Qt::Key_F10);
    QCOMPARE(marksOf(memo3, LineMarks::Layer::step)[0].cursor.block().blockNumber(), 2);
    QCOMPARE(marksOf(memo3, LineMarks::Layer::caret).size(), 1);
}

// F1's help at the caret: Escape closes it; moving the caret shows the new line's help.
void TeachingLayerTest::f1HelpClosesOnEscapeAndFollowsTheCaret()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *listing = find<QPlainTextEdit>(form, "Memo3");
    listing->setFocus();
    const auto helpOnLine = [&](int line) {
        listing->setTextCursor(QTextCursor(listing->document()->findBlockByNumber(line)));
        QTest::keyClick(listing, Qt::Key_F1);
        return QToolTip::isVisible()
                   ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText()
                   : QString();
    };
    const QString second = helpOnLine(2);
    const QString third = helpOnLine(3);
    QVERIFY(!second.isEmpty() && !third.isEmpty() && second != third);

    helpOnLine(2);
    QTest::keyClick(listing, Qt::Key_Escape);
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(listing->textCursor().blockNumber(), 2); // Escape did nothing else

    helpOnLine(2);
    QTest::keyClick(listing, Qt::Key_Down);
    QCOMPARE(listing->textCursor().blockNumber(), 3);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), third);

    // Moved by a click, the caret takes the help along too.
    helpOnLine(3);
    QTextCursor target(listing->document()->findBlockByNumber(2));
    QTest::mouseClick(listing->viewport(), Qt::LeftButton, {},
                      listing->cursorRect(target).center());
    QCOMPARE(listing->textCursor().blockNumber(), 2);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), second);
    QToolTip::hideText();
}

// A line with several causes (a Word cut from the field, and the register's own width) is named
// once in the register box's description, with all its causes after it.
void TeachingLayerTest::theDescriptionNamesEachLineOnce()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    const QRegularExpression named(QString::fromUtf8("Zeile (\\d+) zeigt „"));
    for (const auto &[a, b] : {std::pair{"70000", "3"},
                               {"70000", "70000"},
                               {"-1", "-1"},
                               {"abc", "70000"},
                               {"300", "300"}}) {
        type(form, "Edit1", a);
        type(form, "Edit2", b);
        find<QPushButton>(form, "Button1")->click();
        const QString described = memo4->accessibleDescription();
        QStringList lines;
        for (auto match = named.globalMatch(described); match.hasNext();)
            lines << match.next().captured(1);
        QVERIFY2(!lines.isEmpty(), qPrintable(described));
        QVERIFY2(lines.removeDuplicates() == 0, qPrintable(described));
    }
}

// Page 3's time lines: whole milliseconds, times that vary, and two columns that do different work.
void TeachingLayerTest::timeLinesSayWhatTheyMeasure()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_3, Qt::ControlModifier);
    type(form, "Edit5", "10");
    find<QPushButton>(form, "Button3")->click();
    for (const auto &[name, column] : {std::pair{"Memo10", "Pascal-Doppel-Schleife"},
                                       {"Memo12", "gemessenen Assembler-Doppel-Schleife"}}) {
        auto *box = find<QPlainTextEdit>(form, name);
        const QString help = toolTipOver(box, box->blockCount() - 1, "msec");
        for (const char *fact : {column, "nur ganze Millisekunden", "bei jedem Klick etwas andere",
                                 "A · A-mal 16 Bit", "(A − 1) · (A − 1)-mal 32 Bit"})
            QVERIFY2(help.contains(QString::fromUtf8(fact)), qPrintable(name + (": " + help)));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(!toolTipOver(box, 0, "Zeit").contains("Millisekunden")); // only the time lines
    }
    QToolTip::hideText();
}

QTEST_MAIN(TeachingLayerTest)
#include "teachinglayer_test.moc"
