// What a desktop program is expected to do beyond its pages: Qt's own texts in German, input
// given during a long run dropped rather than replayed, Enter on a focused Start button, and
// the check for a graphical session before the window is made.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "closenext.h"
#include "formtesting.h"
#include "giveninput.h"
#include "pagecontrol.h"
#include "pagecontrolaccessible.h"
#include "programstart.h"
#include "tavelin2.h"
#include "zoom.h"

using formtesting::find;
using formtesting::type;

namespace
{

// The texts of the next popup menu, read and closed from inside its own event loop.
std::shared_ptr<QStringList> closeNextMenu()
{
    auto texts = std::make_shared<QStringList>();
    formtesting::closeNext<QMenu>([texts](QMenu *menu) {
        for (const QAction *action : menu->actions())
            *texts << action->text();
        menu->close();
    });
    return texts;
}

// An empty box has one empty block; the program's first line goes into it.
int lineCount(const QPlainTextEdit *box)
{
    return box->document()->isEmpty() ? 0 : box->blockCount();
}

} // namespace

class DesktopTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldContextMenuIsGerman();
    void pageControlIsAPageTabList();
    void inputGivenDuringARunIsDropped_data();
    void inputGivenDuringARunIsDropped();
    void enterOnAFocusedStartClicksIt_data();
    void enterOnAFocusedStartClicksIt();
    void graphicalSessionNeedsADisplayOrAPlatform_data();
    void graphicalSessionNeedsADisplayOrAPlatform();
};

void DesktopTest::initTestCase()
{
    QVERIFY2(loadGermanQtTexts(*qApp), "qtbase_de.qm not found (package qt6-translations-l10n)");
    installPageControlAccessibility(); // as the program's entry does
}

void DesktopTest::fieldContextMenuIsGerman()
{
    TForm1 form;
    form.show();
    auto *field = find<QLineEdit>(form, "Edit1");
    const auto texts = closeNextMenu();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    QTRY_VERIFY(!texts->isEmpty());
    const QString shown = texts->join(" | ");
    for (const char *german : {"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren",
                               "Einf&ügen", "Löschen", "Alles auswählen"})
        QVERIFY2(shown.contains(QString::fromUtf8(german)), qPrintable(shown));
    QVERIFY2(!shown.contains("Undo") && !shown.contains("Paste"), qPrintable(shown));
}

// Qt's side of what the accessibility test reads over the bus: the tree, the states and the
// tabs' press action. (The events need an accessibility bridge, which the offscreen platform
// lacks; the bus test checks them.)
void DesktopTest::pageControlIsAPageTabList()
{
    TForm1 form;
    form.show();
    auto *control = find<PageControl>(form, "PageControl1");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(control);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *tab = list->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->state().selected, i == 0);
        QCOMPARE(list->indexOfChild(tab), i);
        // Each tab holds its page, and the page knows it is held there.
        QAccessibleInterface *page = tab->child(0);
        QCOMPARE(page->object(), control->page(i));
        QCOMPARE(page->parent(), tab);
        names << tab->text(QAccessible::Name);
    }
    QCOMPARE(names, QStringList({"plus, minus, mal, geteilt", "Vergleich von 2 Integer-Zahlen",
                                 "eine Doppel-Schleife", "Potenzrechnung"}));

    // AT-SPI takes "focused" at its word; Windows' UI Automation bridge reads a page tab's
    // focused state as its being selected, so there the shown tab keeps it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *field = find<QLineEdit>(form, "Edit1");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(list->child(0)->state().focused, QSysInfo::productType() == QLatin1String("windows"));
    QVERIFY(!list->child(1)->state().focused);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    QVERIFY(list->child(0)->state().focused);

    control->setCurrentIndex(1);
    QVERIFY(list->child(1)->state().selected && !list->child(0)->state().selected);
    list->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control->currentIndex(), 3);
}

void DesktopTest::inputGivenDuringARunIsDropped_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("box"); // gains one line per run
    QTest::newRow("page 3") << 2 << "Button3"
                            << "Edit5"
                            << "Memo10";
    QTest::newRow("page 4") << 3 << "Button4"
                            << "Edit7"
                            << "Memo15";
}

// The window system stamps input with its own clock. A click, a key and a Ctrl+wheel stamped
// before the run ended, but taken only after it, were given while the window was blocked: they
// must not start a second run, reach the field or zoom the window. A key stamped after the run
// must. (Stamped as the run starts, as a run of a few milliseconds leaves no room for a stamp
// within it.)
void DesktopTest::inputGivenDuringARunIsDropped()
{
    QFETCH(int, page);
    QFETCH(QString, start);
    QFETCH(QString, field);
    QFETCH(QString, box);
    TForm1 form;
    form.show();
    find<PageControl>(form, "PageControl1")->setCurrentIndex(page);
    auto *button = find<QPushButton>(form, qPrintable(start));
    auto *edit = find<QLineEdit>(form, qPrintable(field));
    type(form, qPrintable(field), "300");
    const int linesBefore = lineCount(find<QPlainTextEdit>(form, qPrintable(box)));

    giveninput::start(form);
    // Given as the run starts, taken only after it.
    giveninput::click(button);
    giveninput::key(edit, 'x');
    giveninput::zoomWheel(find<QPlainTextEdit>(form, qPrintable(box)));
    button->click();
    giveninput::later();
    giveninput::key(edit, 'y');

    QTRY_COMPARE(edit->text(), QString("300y"));
    QCOMPARE(lineCount(find<QPlainTextEdit>(form, qPrintable(box))), linesBefore + 1);
    QCOMPARE(form.findChild<Zoom *>()->percent(), 100);
    QVERIFY(!QApplication::overrideCursor());

    // Input given after the run acts as always.
    giveninput::click(button);
    QTRY_COMPARE(lineCount(find<QPlainTextEdit>(form, qPrintable(box))), linesBefore + 2);
    giveninput::later();
    giveninput::zoomWheel(edit);
    QTRY_COMPARE(form.findChild<Zoom *>()->percent(), 125);
}

void DesktopTest::enterOnAFocusedStartClicksIt_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("linesAdded");
    QTest::newRow("Return, page 1")
        << 0 << "Button1"
        << "Memo2" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 5;
    QTest::newRow("keypad Enter, page 2")
        << 1 << "Button2"
        << "Memo6" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Shift+Return does nothing")
        << 0 << "Button1"
        << "Memo2" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
}

void DesktopTest::enterOnAFocusedStartClicksIt()
{
    QFETCH(int, page);
    QFETCH(QString, start);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, linesAdded);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    find<PageControl>(form, "PageControl1")->setCurrentIndex(page);
    auto *button = find<QPushButton>(form, qPrintable(start));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    auto *results = find<QPlainTextEdit>(form, qPrintable(box));
    const int before = lineCount(results);
    QTest::keyClick(button, Qt::Key(key), modifiers);
    QCOMPARE(lineCount(results) - before, linesAdded);
}

void DesktopTest::graphicalSessionNeedsADisplayOrAPlatform_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("given");
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "" << false;
    QTest::newRow("X11") << ":0"
                         << ""
                         << ""
                         << "" << true;
    QTest::newRow("Wayland") << ""
                             << "wayland-0"
                             << ""
                             << "" << true;
    QTest::newRow("QT_QPA_PLATFORM") << ""
                                     << ""
                                     << "offscreen"
                                     << "" << true;
    QTest::newRow("-platform") << ""
                               << ""
                               << ""
                               << "-platform" << true;
    QTest::newRow("other argument") << ""
                                    << ""
                                    << ""
                                    << "-style" << false;
}

void DesktopTest::graphicalSessionNeedsADisplayOrAPlatform()
{
    if (QSysInfo::productType() == QLatin1String("windows"))
        QSKIP("Windows always has its desktop: the check is Linux's");
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(QString, argument);
    QFETCH(bool, given);
    const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const QString values[] = {display, wayland, platform};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = qgetenv(names[i]);
        qputenv(names[i], values[i].toUtf8()); // empty counts as unset, as for Qt
    }
    const QByteArray arg = argument.toUtf8();
    const char *argv[] = {"tavelin2_P", arg.constData(), "offscreen"};
    const bool result = graphicalSessionGiven(argument.isEmpty() ? 1 : 3, argv);
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(result, given);
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
