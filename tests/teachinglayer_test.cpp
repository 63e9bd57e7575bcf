// The teaching layer in the real window: marks after a click, tooltips, keys, accessible names.
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "formtesting.h"
#include "pagecontrol.h"
#include "tavelin2.h"

using formtesting::find;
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
        if (selection.format.background().style() != Qt::NoBrush)
            tinted << selection.cursor.block().blockNumber();
    }
    if (bold != tinted)
        qWarning() << "bold lines" << bold << "tinted lines" << tinted;
    return bold == tinted ? bold : QList<int>{-1};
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

class TeachingLayerTest : public QObject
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
    QVERIFY2(divide.startsWith("div cx") && divide.contains("65836 div 300 = 219 Rest 136"),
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
    // Only the line that shows expon = 0 is marked, with the failed conversion as its cause;
    // the sentence agrees by coincidence and says so unmarked.
    auto *memo16 = find<QPlainTextEdit>(form, "Memo16");
    QTRY_COMPARE(markedLines(memo16), QList<int>({1}));
    QVERIFY(toolTipOver(memo16, 1, "0").contains(QString::fromUtf8("„abc“")));
    QVERIFY(toolTipOver(memo16, 1, "0").contains("expon = 0"));
    QVERIFY(toolTipOver(memo16, 2, "hoch").contains("Zufall"));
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

    // A listing box is editable: a line has its help only while it reads as the table's line
    // at its place. A line typed above moves every line of the listing down by one.
    QTextCursor(memo3->document()).insertText("; eigene Zeile\n");
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(toolTipOver(memo3, 10, "mul"), QString());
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
    QTRY_VERIFY(memo4->accessibleDescription().contains("Zeile 4 zeigt 219."));
    const QString described = memo4->accessibleDescription();
    QVERIFY2(described.startsWith(ownDescription), qPrintable(described));
    for (const char *fact :
         {"Zeile 3 zeigt 24464.", "mov x3, ax speichert nur AX", "65836 div 300 = 219 Rest 136",
          "Zeile 5 zeigt 136.", "300 mod 300 = 0"})
        QVERIFY2(described.contains(QString::fromUtf8(fact)), fact);
    QVERIFY(!described.contains("Zeile 1 zeigt")); // 600 agrees

    QTextCursor caret(memo4->document()->findBlockByNumber(3));
    memo4->setTextCursor(caret);
    QTest::keyClick(memo4, Qt::Key_F1);
    QVERIFY(QToolTip::isVisible());
    const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    QVERIFY2(shown.startsWith("div cx") && shown.contains("65836 div 300 = 219 Rest 136"),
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
}

QTEST_MAIN(TeachingLayerTest)
#include "teachinglayer_test.moc"
