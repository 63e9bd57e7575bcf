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
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "boxmarks.h"
#include "closenext.h"
#include "formtesting.h"
#include "keymap.h"
#include "pagecontrol.h"
#include "steppanel.h"
#include "tavelin2.h"
#include "textcatalogue.h"
#include "zoom.h"

using formtesting::closeNextMessageBox;
using formtesting::find;
using formtesting::marksOf;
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
    const auto selections = marksOf(find<QPlainTextEdit>(form, box), LineMarks::Layer::step);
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

// The parts under `part` that a screen reader reaches, and that have no name for it to read.
QStringList unnamedParts(QAccessibleInterface *part)
{
    QStringList unnamed;
    for (int i = 0; i < part->childCount(); ++i) {
        QAccessibleInterface *child = part->child(i);
        if (child->state().invisible)
            continue;
        if (child->text(QAccessible::Name).isEmpty())
            unnamed << (child->object() ? child->object()->objectName() : QString())
                    << QString::number(child->role(), 16);
        unnamed << unnamedParts(child);
    }
    return unnamed;
}

StepPanel *panelOf(QWidget &form, int page)
{
    return find<StepPanel>(form, qPrintable(QString("RegisterPanel%1").arg(page)));
}

// A panel's buttons, each named as on page 1.
QList<QPushButton *> buttonsOf(StepPanel *panel)
{
    return panel->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
}

QString pageless(QString name)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]"));
    return name.remove(digits);
}

// Records a label's text each time it is painted while it shows.
class PaintWatch : public QObject
{
public:
    PaintWatch(QLabel *label, QStringList &painted) : label_(label), painted_(painted)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && label_->isVisible())
            painted_ << label_->text();
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *label_;
    QStringList &painted_;
};

// The widest line of a word-wrapped label as it lays out its text, in pixels.
qreal widestLine(const QLabel *label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

} // namespace

class StepPanelTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void page1StepsThroughDivAndBack();
    void page1WithoutDivisorStopsAtDiv();
    void page2SaysWhyJgDoesNotJump();
    void page3ShowsTheElementWritten();
    void page4RunsToTheEndAndBack();
    void panelsSitInTheFreeColumnAndFit_data();
    void panelsSitInTheFreeColumnAndFit();
    void everyPartHasAnAccessibleNameAndTheCounterFollows();
    void enterAndSpacePressAFocusedStepButton();
    void changedFieldsAreToldUntilStart();
    void flagsTellNotWrittenFromUndefined();
    void aLongRunIsToldBeforeItsLoops();
    void everyStepNoteWrapsInsideThePanelAtEveryZoom();
    void aFieldReadAsAnotherNumberIsSaidAtOnce();
    void aHiddenPagesPanelIsMadeWhenItsPageIsFirstShown();
    void aClickOnAHiddenPageMakesItsPanel();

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
    // A flag is one bit: its tooltip says what it is now and which instruction left it so.
    const QString zf = find<QLabel>(f, "Value1_ZF")->toolTip();
    QVERIFY2(zf.contains("Nullflag ZF") && zf.contains("div cx") && zf.contains("unbestimmt") &&
                 !zf.contains("hexadezimal"),
             qPrintable(zf));
    QCOMPARE(find<QLabel>(f, "Value1_ZF")->accessibleDescription(), zf);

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
    QVERIFY(text(f, "StepNote3").contains(QString::fromUtf8("(A\u00A0\u2212\u00A01) Durchläufen")));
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
    QVERIFY(text(f, "StepNote3").contains("Ende von Array x"));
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

void StepPanelTest::panelsSitInTheFreeColumnAndFit_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("100 %") << 100;
    QTest::newRow("200 %") << 200;
}

// At 100 % the panel's text is no smaller than 13 pixels, the values in a fixed-width face; at
// 200 % all of it is twice that. The panel stays in its column beside the page's controls, and
// what it shows fits it: the longest note, with the note on changed fields above it, wraps and
// scrolls where it cannot fit.
void StepPanelTest::panelsSitInTheFreeColumnAndFit()
{
    QFETCH(int, percent);
    TForm1 &f = *form;
    // The longest note: page 3 with A = -1.
    press(f, Qt::Key_3, Qt::ControlModifier);
    type(f, "Edit5", "-1");
    click(f, "Button3");
    click(f, "StepToEnd3");
    type(f, "Edit5", "20000");
    QVERIFY(f.findChild<Zoom *>()->zoomTo(percent, QRect(0, 0, 3840, 2160)));
    const auto scaled = [percent](int pixels) { return zoom::scaled(pixels, percent); };
    for (int page = 1; page <= 4; ++page) {
        auto *panel = find<QWidget>(f, qPrintable(QString("RegisterPanel%1").arg(page)));
        press(f, Qt::Key(Qt::Key_0 + page), Qt::ControlModifier); // laid out as it is seen
        QTRY_VERIFY(panel->isVisible());
        panel->layout()->activate();
        QWidget *sheet = panel->parentWidget();
        QCOMPARE(sheet->objectName(), QString("TabSheet%1").arg(page));
        QVERIFY(QRect(0, 0, scaled(689), scaled(485)).contains(panel->geometry()));
        QCOMPARE(panel->width(), scaled(160));
        for (QWidget *control : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control != panel)
                QVERIFY2(!control->geometry().intersects(panel->geometry()),
                         qPrintable(control->objectName()));
        }
        QVERIFY2(panel->layout()->minimumSize().width() <= panel->width(),
                 qPrintable(QString::number(panel->layout()->minimumSize().width())));
        QVERIFY2(panel->layout()->totalHeightForWidth(panel->width()) <= panel->height(),
                 qPrintable(QString::number(panel->layout()->totalHeightForWidth(160))));
        for (auto *button : panel->findChildren<QPushButton *>()) {
            QCOMPARE(button->font().pixelSize(), scaled(13));
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 6 <= button->width(),
                     qPrintable(button->objectName()));
        }
        for (auto *label : panel->findChildren<QLabel *>()) {
            const QString what = label->objectName() + ": " + label->text();
            QVERIFY2(label->wordWrap() ||
                         label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(what));
            QCOMPARE(QFontInfo(label->font()).pixelSize(), scaled(13));
            if (label->objectName().startsWith("Value"))
                QVERIFY2(QFontInfo(label->font()).fixedPitch(), qPrintable(what));
        }
        auto *note = find<QLabel>(f, qPrintable(QString("StepNote%1").arg(page)));
        auto *noteArea = find<QScrollArea>(f, qPrintable(QString("StepNoteArea%1").arg(page)));
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        const bool scrolls = noteArea->verticalScrollBar()->maximum() > 0;
        QVERIFY2(scrolls || note->height() <= noteArea->viewport()->height(),
                 qPrintable(QString("page %1: note %2 high, %3 shown")
                                .arg(page)
                                .arg(note->height())
                                .arg(noteArea->viewport()->height())));
        QCOMPARE(noteArea->focusPolicy() == Qt::StrongFocus, scrolls);
        // A stop of the Tab key then, its focus ring (2 pixels at 100 % and a line of the box's
        // colour) leaves the note's text free.
        const QRect text = note->contentsRect();
        QVERIFY2(text.left() > scaled(2) && note->width() - 1 - text.right() > scaled(2),
                 qPrintable(QString::number(text.left())));
    }
    // Page 3's note is longer than the room left under the note on the changed field.
    QVERIFY(!find<QLabel>(f, "StepState3")->isHidden());
    QVERIFY(find<QScrollArea>(f, "StepNoteArea3")->verticalScrollBar()->maximum() > 0);
}

void StepPanelTest::everyPartHasAnAccessibleNameAndTheCounterFollows()
{
    TForm1 &f = *form;
    for (int page = 1; page <= 4; ++page) {
        auto *panel = find<QWidget>(f, qPrintable(QString("RegisterPanel%1").arg(page)));
        QVERIFY(!panel->accessibleName().isEmpty());
        const QStringList unnamed = unnamedParts(QAccessible::queryAccessibleInterface(panel));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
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

// A field changed after the click: the panel says that it steps that click's numbers, and which
// Start would take; stepping goes on with the old ones. Changed back, or after Start, it is gone.
void StepPanelTest::changedFieldsAreToldUntilStart()
{
    TForm1 &f = *form;
    auto *state = find<QLabel>(f, "StepState1");
    type(f, "Edit1", "7"); // nothing is stepped yet
    QVERIFY(!state->isVisibleTo(&f));
    type(f, "Edit1", "300");
    type(f, "Edit2", "300");
    click(f, "Button1");
    press(f, Qt::Key_F10, {}, 3);
    QVERIFY(isBold(f, "Value1_AX"));

    type(f, "Edit1", "7");
    QVERIFY(state->isVisibleTo(&f));
    QVERIFY2(state->text().contains(QString::fromUtf8("noch mit A\u00A0=\u00A0300 und")) &&
                 state->text().contains(QString::fromUtf8("um mit A\u00A0=\u00A07 und")),
             qPrintable(state->text()));
    QCOMPARE(QAccessible::queryAccessibleInterface(state)->text(QAccessible::Name), state->text());
    press(f, Qt::Key_F10); // still the last click's numbers
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 4 von 14"));
    QCOMPARE(text(f, "Value1_AX"), QString("600 $0258"));
    type(f, "Edit1", "300"); // as the click read it
    QVERIFY(!state->isVisibleTo(&f));

    type(f, "Edit2", "abc");
    QVERIFY(state->text().contains(QString::fromUtf8("B\u00A0=\u00A00 („abc“ ist keine Zahl)")));
    type(f, "Edit2", "7");
    click(f, "Button1");
    QVERIFY(!state->isVisibleTo(&f));
    // At step 0 of the new click nothing is bold.
    QCOMPARE(text(f, "StepCounter1"), QString("Schritt 0 von 14"));
    for (auto *value : find<QWidget>(f, "RegisterPanel1")->findChildren<QLabel *>()) {
        if (value->objectName().startsWith("Value"))
            QVERIFY2(!value->font().bold(), qPrintable(value->objectName()));
    }
    press(f, Qt::Key_F10);
    QCOMPARE(text(f, "Value1_AX"), QString("300 $012C"));
}

void StepPanelTest::flagsTellNotWrittenFromUndefined()
{
    TForm1 &f = *form;
    const QString dash = QString::fromUtf8("\u2013");
    QCOMPARE(text(f, "Value1_CF"), dash); // before the first click
    click(f, "Button1");
    QCOMPARE(text(f, "Value1_ZF"), dash);
    QVERIFY(find<QLabel>(f, "Value1_ZF")->toolTip().contains("kein Befehl"));
    press(f, Qt::Key_F10, {}, 3); // add ax, cx
    QCOMPARE(text(f, "Value1_ZF"), QString("0"));
    QVERIFY(isBold(f, "Value1_ZF"));
    press(f, Qt::Key_F10, Qt::ControlModifier); // after div cx
    QCOMPARE(text(f, "Value1_ZF"), QString("?"));
    QVERIFY2(
        find<QLabel>(f, "Value1_ZF")->toolTip().contains("nach div legt der Prozessor keinen Wert"),
        qPrintable(find<QLabel>(f, "Value1_ZF")->toolTip()));
}

// Pages 3 and 4 block the window while their loops run: the panel has said so, with the numbers
// the click reads, before they start, and shows the new click afterwards.
void StepPanelTest::aLongRunIsToldBeforeItsLoops()
{
    TForm1 &f = *form;
    const struct {
        Qt::Key page;
        const char *field;
        const char *typed;
        const char *button;
        const char *state;
        const char *told;
        const char *after; // what the state says once the click is over
    } runs[] = {
        {Qt::Key_3, "Edit5", "300", "Button3", "StepState3", "Rechnet … A\u00A0=\u00A0300", ""},
        {Qt::Key_4, "Edit7", "x", "Button4", "StepState4",
         "Rechnet … basis\u00A0=\u00A02 und expon\u00A0=\u00A00 („x“ ist keine Zahl)",
         "„x“ ist keine Zahl: Gerechnet wurde mit expon\u00A0=\u00A00. Das Eingabefeld zeigt "
         "jetzt 1."},
    };
    for (const auto &run : runs) {
        press(f, run.page, Qt::ControlModifier);
        type(f, run.field, run.typed);
        auto *state = find<QLabel>(f, run.state);
        QStringList painted; // what the panel's state showed each time it was painted
        PaintWatch watch(state, painted);
        click(f, run.button);
        QVERIFY2(painted.contains(QString::fromUtf8(run.told)), qPrintable(painted.join(" | ")));
        QCOMPARE(state->isVisibleTo(&f), *run.after != 0);
        QCOMPARE(state->text(), QString::fromUtf8(run.after));
        QVERIFY(
            text(f, QString(run.state).replace("State", "Counter")).startsWith("Schritt 0 von"));
    }
}

// A note holds its formulas together, but never wider than the panel: "2147483648 · 2 =
// 4294967296" on page 4 at 2 hoch 40 used to end in "4294967…". Every step note of the
// catalogue, at each zoom, lays out in lines no wider than the note's room.
void StepPanelTest::everyStepNoteWrapsInsideThePanelAtEveryZoom()
{
    TForm1 &f = *form;
    press(f, Qt::Key_4, Qt::ControlModifier);
    type(f, "Edit6", "2");
    type(f, "Edit7", "40");
    click(f, "Button4");
    press(f, Qt::Key_F10, {}, 65);
    auto *note = find<QLabel>(f, "StepNote4");
    auto *panel = find<StepPanel>(f, "RegisterPanel4");
    QVERIFY2(QString(note->text())
                 .replace(QChar::Nbsp, ' ')
                 .contains(QString::fromUtf8("2147483648 · 2 = 4294967296")),
             qPrintable(note->text()));
    QVERIFY2(widestLine(note) <= note->contentsRect().width(), qPrintable(note->text()));

    QStringList notes;
    for (const tavelin::texts::Text &text : tavelin::texts::logicTexts()) {
        if (text.section == "Schritt-Hinweise")
            notes << QString::fromStdString(text.text);
    }
    QVERIFY(notes.size() > 20);
    for (const int percent : {100, 125, 150, 200, 250, 300}) {
        QVERIFY(f.findChild<Zoom *>()->zoomTo(percent, QRect(0, 0, 3840, 2160)));
        panel->layout()->activate();
        for (const QString &shown : notes) {
            panel->showNote(shown);
            const qreal room = note->contentsRect().width();
            QVERIFY2(widestLine(note) <= room, qPrintable(QStringLiteral("%1 %: %2 > %3: %4")
                                                              .arg(percent)
                                                              .arg(widestLine(note))
                                                              .arg(room)
                                                              .arg(shown)));
        }
    }
}

// "abc" in a field: the field shows 1 afterwards, the click computed with 0. The panel says so
// at once, without hovering, for as long as it steps that click.
void StepPanelTest::aFieldReadAsAnotherNumberIsSaidAtOnce()
{
    TForm1 &f = *form;
    auto *state = find<QLabel>(f, "StepState1");
    type(f, "Edit1", "abc");
    type(f, "Edit2", "70000");
    click(f, "Button1");
    QVERIFY(state->isVisibleTo(&f));
    QCOMPARE(state->text(),
             QString::fromUtf8("„abc“ ist keine Zahl: Gerechnet wurde mit A\u00A0=\u00A00. Das "
                               "Eingabefeld zeigt jetzt 1. „70000“ passt nicht in ein Word: "
                               "Gerechnet wurde mit B\u00A0=\u00A04464, den unteren 16 Bit."));
    press(f, Qt::Key_F10, {}, 3); // stepping keeps it
    QVERIFY(state->text().startsWith(QString::fromUtf8("„abc“")));
    type(f, "Edit1", "5"); // a changed field is told instead, and back again
    QVERIFY(state->text().startsWith("Werte"));
    type(f, "Edit1", "1");
    QVERIFY(state->text().startsWith(QString::fromUtf8("„abc“")));

    press(f, Qt::Key_4, Qt::ControlModifier);
    type(f, "Edit7", "");
    click(f, "Button4");
    QCOMPARE(find<QLabel>(f, "StepState4")->text(),
             QString::fromUtf8("Das Eingabefeld für expon war leer: Gerechnet wurde mit "
                               "expon\u00A0=\u00A00. Das Eingabefeld zeigt jetzt 1."));
    press(f, Qt::Key_1, Qt::ControlModifier); // a click that reads every field as typed: nothing
    type(f, "Edit1", "8");
    type(f, "Edit2", "5");
    click(f, "Button1");
    QVERIFY(!state->isVisibleTo(&f));
}

// The window starts with page 1's panel alone; a page's panel is made when the page is first
// shown. Made then, at 150 % and under a dark desktop palette, it is page 1's panel at that zoom:
// its buttons in the same order, places and sizes, shown, with the window's buttons at its foot;
// its text at the zoom's size, in the colours page 1's panel has now; its state line hidden
// until it has something to say.
void StepPanelTest::aHiddenPagesPanelIsMadeWhenItsPageIsFirstShown()
{
    TForm1 &f = *form;
    QVERIFY(panelOf(f, 1)->isBuilt());
    for (int page = 2; page <= 4; ++page) {
        QVERIFY(!panelOf(f, page)->isBuilt());
        QVERIFY(panelOf(f, page)->findChildren<QWidget *>().isEmpty());
    }
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{before};
    QVERIFY(f.findChild<Zoom *>()->zoomTo(150, QRect(0, 0, 3840, 2160)));
    StepPanel *first = panelOf(f, 1);
    first->layout()->activate();
    const QList<QPushButton *> firstButtons = buttonsOf(first);
    QCOMPARE(firstButtons.size(), 5);

    for (int page = 2; page <= 4; ++page) {
        StepPanel *panel = panelOf(f, page);
        press(f, Qt::Key(Qt::Key_0 + page), Qt::ControlModifier);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(panel->isBuilt());
        panel->layout()->activate();
        QCOMPARE(panel->layout()->spacing(), first->layout()->spacing());
        const QList<QPushButton *> buttons = buttonsOf(panel);
        QCOMPARE(buttons.size(), firstButtons.size());
        for (int i = 0; i < buttons.size(); ++i) {
            const QString what = buttons[i]->objectName();
            QCOMPARE(pageless(what), pageless(firstButtons[i]->objectName()));
            QVERIFY2(buttons[i]->isVisible(), qPrintable(what));
            QCOMPARE(buttons[i]->font().pixelSize(), zoom::scaled(13, 150));
            QVERIFY2(buttons[i]->palette() == firstButtons[i]->palette(), qPrintable(what));
            if (i < 3) // the step buttons, at the top
                QCOMPARE(buttons[i]->geometry(), firstButtons[i]->geometry());
        }
        QVERIFY(!find<QPushButton>(f, qPrintable(QString("Worksheet%1").arg(page)))->isEnabled());
        for (auto *label : panel->findChildren<QLabel *>()) {
            const QString what = label->objectName() + ": " + label->text();
            QCOMPARE(QFontInfo(label->font()).pixelSize(), zoom::scaled(13, 150));
            QVERIFY2(label->palette() == first->palette(), qPrintable(what));
            const bool stateLine = label->objectName().startsWith("StepState");
            QVERIFY2(label->isVisible() != stateLine, qPrintable(what));
        }
    }
}

// What reaches a panel before its page was shown makes it: a click on a hidden page's Start
// (from a test, or the command line's way into the window) leaves its panel stepping that click,
// shown with its page later; the own version's key then opens that page's window.
void StepPanelTest::aClickOnAHiddenPageMakesItsPanel()
{
    TForm1 &f = *form;
    for (int page = 2; page <= 4; ++page) {
        StepPanel *panel = panelOf(f, page);
        click(f, qPrintable(QString("Button%1").arg(page)));
        QVERIFY(panel->isBuilt());
        const QString counter = QString("StepCounter%1").arg(page);
        QVERIFY2(text(f, counter).startsWith("Schritt 0 von"), qPrintable(text(f, counter)));
        QVERIFY(find<QPushButton>(f, qPrintable(QString("Worksheet%1").arg(page)))->isEnabled());
    }
    for (int page = 2; page <= 4; ++page) {
        press(f, Qt::Key(Qt::Key_0 + page), Qt::ControlModifier);
        auto *forward = find<QPushButton>(f, qPrintable(QString("StepForward%1").arg(page)));
        QTRY_VERIFY(forward->isVisible());
        QVERIFY(forward->isEnabled());
        press(f, Qt::Key_F10);
        QCOMPARE(text(f, QString("StepCounter%1").arg(page)).section(' ', 0, 1),
                 QString("Schritt 1"));
    }
    QTest::keySequence(&f, keymap::ownVersion());
    QTRY_VERIFY(f.findChild<QWidget *>("OwnVersion4") &&
                f.findChild<QWidget *>("OwnVersion4")->isVisible());
}

QTEST_MAIN(StepPanelTest)
#include "steppanel_test.moc"
