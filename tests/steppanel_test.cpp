// The step panels in the real window: each page stepped forwards and back through its buttons
// and keys, the panel read by its names, the marked lines, where the panels sit, and what a
// screen reader hears.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "closenext.h"
#include "formtesting.h"
#include "pagecontrol.h"
#include "tavelin2.h"

using formtesting::closeNextMessageBox;
using formtesting::find;
using formtesting::type;

namespace
{

QString text(QWidget &form, const QString &name)
{
    return find<QLabel>(form, qPrintable(name))->text();
}

// The one full-width line mark of a listing box, as a block number; -1 for none.
int markedLine(QWidget &form, const char *box)
{
    const auto selections = find<QPlainTextEdit>(form, box)->extraSelections();
    if (selections.isEmpty())
        return -1;
    if (selections.size() != 1 ||
        !selections[0].format.property(QTextFormat::FullWidthSelection).toBool())
        return -2;
    return selections[0].cursor.block().blockNumber();
}

void press(QWidget &form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&form, key, modifiers);
}

void click(QWidget &form, const char *button, int times = 1)
{
    for (int i = 0; i < times; ++i)
        find<QPushButton>(form, button)->click();
}

bool isBold(QWidget &form, const QString &name)
{
    return find<QLabel>(form, qPrintable(name))->font().bold();
}

} // namespace

class StepPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void page1StepsThroughDivAndBack();
    void page1WithoutDivisorStopsAtDiv();
    void page2SaysWhyJgDoesNotJump();
    void page3ShowsTheElementWritten();
    void page4RunsToTheEndAndBack();
    void panelsSitInTheFreeColumnAndFit();
    void everyPartHasAnAccessibleNameAndTheCounterFollows();
    void enterAndSpacePressAFocusedStepButton();

private:
    std::unique_ptr<TForm1> form;
};

void StepPanelTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void StepPanelTest::page1StepsThroughDivAndBack()
{
    TForm1 &f = *form;
    QCOMPARE(text(f, "StepCounter1"), QString::fromUtf8("Erst Start drücken"));
    QVERIFY(!find<QPushButton>(f, "StepForward1")->isEnabled());
    press(f, Qt::Key_F10); // stepping is off before the first click
    QCOMPARE(markedLine(f, "Memo3"), -1);

    type(f, "Edit1", "300");
    type(f, "Edit2", "300");
    click(f, "Button1");
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 0 von 14"));
    QCOMPARE(markedLine(f, "Memo3"), 1);
    QCOMPARE(markedLine(f, "Memo1"), 0);
    QCOMPARE(text(f, "Value1_AX"), QString("?"));

    press(f, Qt::Key_F10, {}, 11);
    click(f, "StepForward1"); // div cx
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 12 von 14"));
    QCOMPARE(text(f, "Value1_AX"), QString("219 $00DB"));
    QCOMPARE(text(f, "Value1_CX"), QString("300 $012C"));
    QCOMPARE(text(f, "Value1_DX"), QString("136 $0088"));
    QVERIFY(isBold(f, "Value1_AX") && isBold(f, "Value1_DX") && !isBold(f, "Value1_CX"));
    for (const char *flag : {"Value1_CF", "Value1_ZF", "Value1_SF", "Value1_OF"})
        QCOMPARE(text(f, flag), QString("?"));
    QCOMPARE(markedLine(f, "Memo3"), 13); // mov x4, ax
    QCOMPARE(markedLine(f, "Memo1"), 3);  // x4 := A div B
    QVERIFY(find<QLabel>(f, "Value1_AX")->toolTip().contains("hexadezimal: $00DB"));

    press(f, Qt::Key_F10, Qt::ShiftModifier);
    click(f, "StepBack1"); // before mov ax, A and div cx
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 10 von 14"));
    QCOMPARE(text(f, "Value1_AX"), QString("24464 $5F90"));
    QCOMPARE(text(f, "Value1_DX"), QString("1 $0001"));
    QCOMPARE(text(f, "Value1_CF"), QString("1"));
    QCOMPARE(text(f, "Value1_OF"), QString("1"));
    QCOMPARE(markedLine(f, "Memo3"), 11);

    press(f, Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 14 von 14"));
    QVERIFY(!find<QPushButton>(f, "StepForward1")->isEnabled());
    QVERIFY(!find<QPushButton>(f, "StepToEnd1")->isEnabled());
    QCOMPARE(markedLine(f, "Memo3"), -1);
    QCOMPARE(markedLine(f, "Memo1"), -1);
    // The keys work on the page in view only: page 2 has no click yet.
    press(f, Qt::Key_2, Qt::ControlModifier);
    press(f, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 14 von 14"));
}

void StepPanelTest::page1WithoutDivisorStopsAtDiv()
{
    TForm1 &f = *form;
    type(f, "Edit2", "abc"); // reset to 1; the click computes with 0
    const auto box = closeNextMessageBox();
    click(f, "Button1");
    QVERIFY(box->seen);
    QCOMPARE(find<QLineEdit>(f, "Edit2")->text(), QString("1"));
    click(f, "StepToEnd1");
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 11 von 11"));
    QCOMPARE(text(f, "Value1_CX"), QString("0 $0000"));
    QCOMPARE(markedLine(f, "Memo3"), 12); // div cx
    QVERIFY(text(f, "StepNote1").contains("Divisionsfehler"));
    QVERIFY(!find<QPushButton>(f, "StepForward1")->isEnabled());
}

void StepPanelTest::page2SaysWhyJgDoesNotJump()
{
    TForm1 &f = *form;
    press(f, Qt::Key_2, Qt::ControlModifier);
    type(f, "Edit3", "40000");
    type(f, "Edit4", "5");
    click(f, "Button2");
    press(f, Qt::Key_F10, {}, 2);
    QCOMPARE(markedLine(f, "Memo7"), 3); // jg @1
    QCOMPARE(markedLine(f, "Memo5"), 0);
    QCOMPARE(text(f, "Value2_AX"), QString("40000 $9C40"));
    QCOMPARE(text(f, "Value2_ZF"), QString("0"));
    QCOMPARE(text(f, "Value2_SF"), QString("1"));
    QCOMPARE(text(f, "Value2_OF"), QString("0"));
    QCOMPARE(text(f, "Value2_CF"), QString("0"));
    const QString note = text(f, "StepNote2");
    QVERIFY2(note.contains("springt jg nicht") && note.contains(QString::fromUtf8("\u221225536")),
             qPrintable(note));
    press(f, Qt::Key_F10);
    QCOMPARE(markedLine(f, "Memo7"), 4); // mov ax, 2
    QCOMPARE(markedLine(f, "Memo5"), 1); // else x1:=2
    click(f, "StepBack2");
    QCOMPARE(markedLine(f, "Memo7"), 3);
}

void StepPanelTest::page3ShowsTheElementWritten()
{
    TForm1 &f = *form;
    press(f, Qt::Key_3, Qt::ControlModifier);
    type(f, "Edit5", "5");
    click(f, "Button3");
    QCOMPARE(text(f, "StepCounter3"), QString("Schritt 0 von 28"));
    QVERIFY(text(f, "StepNote3").contains(QString::fromUtf8("A\u00A0\u2212\u00A01 Mal")));
    click(f, "StepForward3", 3 + 5 + 1); // the second pass's store
    QCOMPARE(text(f, "Value3_EDI"), QString("0 $00000000"));
    QCOMPARE(text(f, "Value3_EBX"), QString("2 $00000002"));
    QCOMPARE(text(f, "Value3_ECX"), QString("1 $00000001"));
    QCOMPARE(text(f, "Value3_Element"), QString("x[1] := 1"));
    QCOMPARE(markedLine(f, "Memo11"), 6); // add ebx, 2
    QCOMPARE(markedLine(f, "Memo9"), -1); // no high-level line of its own
    click(f, "StepBack3");
    QCOMPARE(markedLine(f, "Memo11"), 5);
    QCOMPARE(markedLine(f, "Memo9"), 2); // x[i]:= i

    type(f, "Edit5", "-1");
    click(f, "Button3");
    QVERIFY(text(f, "StepNote3").contains("Ende von x"));
}

void StepPanelTest::page4RunsToTheEndAndBack()
{
    TForm1 &f = *form;
    press(f, Qt::Key_4, Qt::ControlModifier);
    type(f, "Edit6", "3");
    type(f, "Edit7", "-1");
    click(f, "Button4");
    press(f, Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(text(f, "StepCounter4"), QString("Schritt 8589934593 von 8589934593"));
    QCOMPARE(text(f, "Value4_EAX"), QString("2863311531 $AAAAAAAB"));
    QCOMPARE(text(f, "Value4_ECX"), QString("0 $00000000"));
    press(f, Qt::Key_F10, Qt::ShiftModifier, 2);
    QCOMPARE(text(f, "StepCounter4"), QString("Schritt 8589934591 von 8589934593"));
    QCOMPARE(text(f, "Value4_ECX"), QString("1 $00000001"));
    QCOMPARE(markedLine(f, "Memo14"), 5); // loop @a1
    QCOMPARE(markedLine(f, "Memo13"), 0);
}

void StepPanelTest::panelsSitInTheFreeColumnAndFit()
{
    TForm1 &f = *form;
    // The longest note: page 3 with A = -1.
    press(f, Qt::Key_3, Qt::ControlModifier);
    type(f, "Edit5", "-1");
    click(f, "Button3");
    click(f, "StepToEnd3");
    for (int page = 1; page <= 4; ++page) {
        auto *panel = find<QWidget>(f, qPrintable(QString("RegisterPanel%1").arg(page)));
        QWidget *sheet = panel->parentWidget();
        QCOMPARE(sheet->objectName(), QString("TabSheet%1").arg(page));
        QVERIFY(QRect(0, 0, 689, 485).contains(panel->geometry()));
        QCOMPARE(panel->width(), 160);
        for (QWidget *control : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control != panel)
                QVERIFY2(!control->geometry().intersects(panel->geometry()),
                         qPrintable(control->objectName()));
        }
        QVERIFY2(panel->layout()->minimumSize().width() <= panel->width(),
                 qPrintable(QString::number(panel->layout()->minimumSize().width())));
        QVERIFY2(panel->layout()->totalHeightForWidth(panel->width()) <= panel->height(),
                 qPrintable(QString::number(panel->layout()->totalHeightForWidth(160))));
        for (auto *button : panel->findChildren<QPushButton *>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 6 <= button->width(),
                     qPrintable(button->objectName()));
        for (auto *label : panel->findChildren<QLabel *>())
            QVERIFY2(label->wordWrap() ||
                         label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName() + ": " + label->text()));
    }
}

void StepPanelTest::everyPartHasAnAccessibleNameAndTheCounterFollows()
{
    TForm1 &f = *form;
    for (int page = 1; page <= 4; ++page) {
        auto *panel = find<QWidget>(f, qPrintable(QString("RegisterPanel%1").arg(page)));
        QVERIFY(!panel->accessibleName().isEmpty());
        for (QWidget *part : panel->findChildren<QWidget *>()) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(part);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(part->objectName()));
        }
        QVERIFY(find<QPushButton>(f, qPrintable(QString("StepForward%1").arg(page)))
                    ->toolTip()
                    .contains("F10"));
    }
    // The counter's accessible name follows its text, so a screen reader reads the new step.
    click(f, "Button1");
    click(f, "StepForward1");
    auto *counter = find<QLabel>(f, "StepCounter1");
    QCOMPARE(QAccessible::queryAccessibleInterface(counter)->text(QAccessible::Name),
             QString("Schritt 1 von 14"));
}

void StepPanelTest::enterAndSpacePressAFocusedStepButton()
{
    TForm1 &f = *form;
    click(f, "Button1");
    const struct {
        const char *button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *counter;
    } presses[] = {
        {"StepForward1", Qt::Key_Return, {}, "Schritt 1 von 14"},
        {"StepForward1", Qt::Key_Space, {}, "Schritt 2 von 14"},
        {"StepBack1", Qt::Key_Enter, Qt::KeypadModifier, "Schritt 1 von 14"},
        {"StepBack1", Qt::Key_Space, {}, "Schritt 0 von 14"},
        {"StepToEnd1", Qt::Key_Return, {}, "Schritt 14 von 14"},
    };
    for (const auto &press : presses) {
        auto *button = find<QPushButton>(f, press.button);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, press.key, press.modifiers);
        QCOMPARE(text(f, "StepCounter1"), QString(press.counter));
    }
}

QTEST_MAIN(StepPanelTest)
#include "steppanel_test.moc"
