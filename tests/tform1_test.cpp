// The real window on the offscreen platform: its controls against the page tables, its start
// state, and clicks on each page through the widgets, the error box included.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "closenext.h"
#include "formtesting.h"
#include "pagecontrol.h"
#include "pages/listings.h"
#include "pages/pages.h"
#include "tavelin2.h"
#include "zoom.h"

using formtesting::closeNextMessageBox;
using formtesting::find;
using formtesting::type;

namespace
{

using tavelin::listings::Page;

// A listing box's text is its table's: the one place a listing is written down, from which the
// window fills its boxes.
QString listing(int page, tavelin::listings::Listing Page::*which)
{
    // `which` selects the listing inside the page, for example `&Page::highLevel`, and `page`
    // counts from 1 like the TabSheet names.
    return QString::fromStdString(tavelin::listings::text(tavelin::listings::page(page).*which));
}

QStringList linesOf(const QPlainTextEdit *box)
{
    // Splitting keeps empty parts: a text ending in a line feed gives a last entry "", and an
    // empty box gives one entry "" rather than an empty list. The expected lists below count on
    // this.
    return box->toPlainText().split('\n');
}

} // namespace

// Qt Test runs each private slot as a test of its own, except `controls_data`, which supplies the
// rows for `controls`. The tests share no window: each one builds its own, so entries in the edit
// fields and lines in the boxes do not carry over from one to the next.
class TForm1Test : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void startState();
    void tabOrderFollowsThePageTables();
    void pageControlKeepsItsSizeAndRelativeCentre();
    void pageControlShowsOneTabRowOfFourPages();
    void pageControlWrapsTabsThatDoNotFit();
    void page1ClickShowsBothColumns();
    void page1DivisionByZeroShowsTheErrorBox();
    void page2ClickShowsBothComparisons();
    void page3ClickAddsTimeLines();
    void page3ATooLargeShowsTheErrorBox();
    void page4ClickShowsBothSentences();
};

void TForm1Test::controls_data()
{
    // The column names and types must match the QFETCH lines in `controls`, and their order must
    // match the order in which the rows are streamed below.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");

    const QString A = "Eingabe Wert  A", B = "Eingabe Wert  B";
    // Geometry is relative to the parent widget, so the edit fields are placed within their group
    // boxes. Texts are compared exactly, double and trailing spaces included.
    const struct Row {
        const char *name, *kind, *parent;
        QRect geometry;
        QString text;
        int fontPixels;
    } rows[] = {
        {"PageControl1", "PageControl", "TForm1", {26, 0, 697, 513}, "", 10},
        // page 1
        {"Label2", "QLabel", "TabSheet1", {169, 20, 71, 13}, "Pascal-Befehle", 10},
        {"Label3", "QLabel", "TabSheet1", {384, 28, 126, 13}, "Wert von x1, x2, x3, x4, x5", 10},
        {"Label4", "QLabel", "TabSheet1", {155, 164, 93, 13}, "Assembler-Befehle  ", 10},
        {"Label8", "QLabel", "TabSheet1", {384, 168, 109, 13}, "Wert von x1, x2, x3, x4", 10},
        {"Button1", "QPushButton", "TabSheet1", {45, 268, 61, 20}, "Start", 10},
        {"Memo3",
         "QPlainTextEdit",
         "TabSheet1",
         {154, 183, 187, 298},
         listing(1, &Page::registerLevel),
         15},
        {"Memo2", "QPlainTextEdit", "TabSheet1", {382, 48, 85, 113}, "", 15},
        {"Memo1",
         "QPlainTextEdit",
         "TabSheet1",
         {154, 49, 187, 104},
         listing(1, &Page::highLevel),
         15},
        {"Memo4", "QPlainTextEdit", "TabSheet1", {382, 191, 85, 258}, "", 15},
        {"GroupBox1", "QGroupBox", "TabSheet1", {24, 33, 100, 85}, A, 11},
        {"Edit1", "QLineEdit", "GroupBox1", {20, 33, 59, 21}, "8", 11},
        {"GroupBox2", "QGroupBox", "TabSheet1", {24, 142, 100, 86}, B, 11},
        {"Edit2", "QLineEdit", "GroupBox2", {20, 33, 59, 21}, "5", 11},
        // page 2
        {"Label1", "QLabel", "TabSheet2", {156, 20, 36, 13}, "Befehle", 10},
        {"Label5", "QLabel", "TabSheet2", {351, 20, 29, 13}, "Werte", 10},
        {"Button2", "QPushButton", "TabSheet2", {45, 268, 61, 20}, "start", 10},
        {"Memo5",
         "QPlainTextEdit",
         "TabSheet2",
         {154, 39, 187, 50},
         listing(2, &Page::highLevel),
         15},
        {"Memo7",
         "QPlainTextEdit",
         "TabSheet2",
         {154, 111, 187, 298},
         listing(2, &Page::registerLevel),
         15},
        {"Memo6", "QPlainTextEdit", "TabSheet2", {382, 39, 85, 58}, "", 15},
        {"Memo8", "QPlainTextEdit", "TabSheet2", {382, 111, 85, 247}, "", 15},
        {"GroupBox3", "QGroupBox", "TabSheet2", {24, 33, 100, 85}, A, 11},
        {"Edit3", "QLineEdit", "GroupBox3", {20, 33, 59, 21}, "", 11},
        {"GroupBox4", "QGroupBox", "TabSheet2", {24, 143, 100, 85}, B, 11},
        {"Edit4", "QLineEdit", "GroupBox4", {20, 33, 59, 21}, "", 11},
        // page 3
        {"Label6", "QLabel", "TabSheet3", {156, 20, 36, 13}, "Befehle", 10},
        {"Label7", "QLabel", "TabSheet3", {384, 20, 29, 13}, "Werte", 10},
        {"GroupBox5", "QGroupBox", "TabSheet3", {24, 33, 100, 85}, A, 11},
        {"Edit5", "QLineEdit", "GroupBox5", {20, 33, 59, 21}, "20000", 11},
        {"Button3", "QPushButton", "TabSheet3", {45, 268, 61, 20}, "Start", 10},
        {"Memo11",
         "QPlainTextEdit",
         "TabSheet3",
         {154, 111, 187, 247},
         listing(3, &Page::registerLevel),
         15},
        {"Memo10", "QPlainTextEdit", "TabSheet3", {382, 39, 139, 46}, "Zeit =\n", 15},
        {"Memo12", "QPlainTextEdit", "TabSheet3", {382, 111, 139, 247}, "Zeit = \n", 15},
        {"Memo9",
         "QPlainTextEdit",
         "TabSheet3",
         {154, 39, 187, 66},
         listing(3, &Page::highLevel),
         15},
        // page 4
        {"GroupBox6", "QGroupBox", "TabSheet4", {24, 33, 100, 85}, "Eingabe Basis  ", 11},
        {"Edit6", "QLineEdit", "GroupBox6", {20, 33, 59, 21}, "2", 11},
        {"GroupBox7", "QGroupBox", "TabSheet4", {24, 142, 100, 86}, "Eingabe Exponent", 11},
        {"Edit7", "QLineEdit", "GroupBox7", {20, 33, 59, 21}, "4", 11},
        {"Memo13",
         "QPlainTextEdit",
         "TabSheet4",
         {154, 39, 187, 58},
         listing(4, &Page::highLevel),
         15},
        {"Memo14",
         "QPlainTextEdit",
         "TabSheet4",
         {154, 111, 187, 247},
         listing(4, &Page::registerLevel),
         15},
        {"Memo15", "QPlainTextEdit", "TabSheet4", {382, 39, 139, 46}, "", 13},
        {"Memo16", "QPlainTextEdit", "TabSheet4", {382, 111, 139, 247}, "", 13},
        {"Button4", "QPushButton", "TabSheet4", {45, 268, 61, 20}, "Start", 10},
    };
    // The row's name serves twice: as the data tag in the test's output and as the object name by
    // which `controls` finds the widget.
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.kind << row.parent << row.geometry << row.text
                                << row.fontPixels;
}

void TForm1Test::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);

    TForm1 form;
    auto *widget = find<QWidget>(form, QTest::currentDataTag());
    // The window is never shown here, so the style has to be applied by hand before the font is
    // read; otherwise the font may not be the final one.
    widget->ensurePolished();
    // Compares the exact class, so a subclass with its own meta-object fails although the casts
    // below would accept it.
    QCOMPARE(widget->metaObject()->className(), kind);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->font().pixelSize(), fontPixels);

    // Stays empty for a widget that none of the casts match. That is the case for PageControl1,
    // whose row expects an empty text.
    QString shown;
    if (auto *label = qobject_cast<QLabel *>(widget))
        shown = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        shown = button->text();
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        shown = group->title();
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        shown = edit->text();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        shown = memo->toPlainText();
    QCOMPARE(shown, text);
}

void TForm1Test::startState()
{
    TForm1 form;
    QCOMPARE(form.windowTitle(), QString("Tavelin 2  ; Assemblerbefehle"));
    QCOMPARE(form.size(), QSize(766, 525));
    // The pattern is anchored at both ends, so widgets Qt creates inside the controls are not
    // counted. The sum is 1 page control + 4 sheets + 8 labels + 4 buttons + 16 memos + 7 group
    // boxes + 7 edit fields = 47; a missing control or a name used twice changes it.
    QCOMPARE(form.findChildren<QWidget *>(
                     QRegularExpression("^(PageControl1|TabSheet[1-4]|Label[1-8]|Button[1-"
                                        "4]|Memo([1-9]|1[0-6])|GroupBox[1-7]|Edit[1-7])$"))
                 .size(),
             47);
    auto *pages = find<PageControl>(form, "PageControl1");
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(find<QLineEdit>(form, "Edit5")->palette().color(QPalette::Base), QColor(Qt::green));
    QCOMPARE(find<QLineEdit>(form, "Edit1")->palette().color(QPalette::Base), QColor(Qt::white));
    for (const char *memo : {"Memo2", "Memo4", "Memo6", "Memo8", "Memo15", "Memo16"})
        QVERIFY2(find<QPlainTextEdit>(form, memo)->toPlainText().isEmpty(), memo);
    // The two time boxes differ by one space after the equals sign, and both end in an empty line.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo10")), QStringList({"Zeit =", ""}));
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo12")), QStringList({"Zeit = ", ""}));
    // Holds for every text box in the window. With `tabChangesFocus` the Tab key moves on to the
    // next control instead of typing a tab into the box.
    for (auto *memo : form.findChildren<QPlainTextEdit *>()) {
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(!memo->isReadOnly());
        QVERIFY(memo->tabChangesFocus());
    }
}

void TForm1Test::tabOrderFollowsThePageTables()
{
    TForm1 form;
    // The focus order of the controls that take part, page after page. It is not the order on the
    // screen: on page 1 the button and the boxes come before the edit fields.
    const QStringList expected = {
        "PageControl1", "Button1", "Memo3",   "Memo2",  "Memo1",  "Memo4",  "Edit1",
        "Edit2",        "Button2", "Memo5",   "Memo7",  "Memo6",  "Memo8",  "Edit3",
        "Edit4",        "Edit5",   "Button3", "Memo11", "Memo10", "Memo12", "Memo9",
        "Edit6",        "Edit7",   "Memo13",  "Memo14", "Memo15", "Memo16", "Button4"};
    QWidget *widget = find<QWidget>(form, "PageControl1");
    QStringList chain;
    // The loop's step leaves the control just recorded, and exactly as many controls are collected
    // as are expected.
    for (int i = 0; i < expected.size(); ++i, widget = widget->nextInFocusChain()) {
        // Passes over widgets that are not in the list, such as labels, group boxes and sheets.
        // The focus chain is a ring that contains PageControl1, so this ends even if another name
        // is missing; the comparison then fails.
        while (!expected.contains(widget->objectName()))
            widget = widget->nextInFocusChain();
        chain << widget->objectName();
    }
    QCOMPARE(chain, expected);
}

void TForm1Test::pageControlKeepsItsSizeAndRelativeCentre()
{
    TForm1 form;
    form.show();
    auto *pages = find<PageControl>(form, "PageControl1");
    // Twice the laid-out size: the centre at (26 + 697 / 2, 0 + 513 / 2) moves to twice that.
    form.resize(1532, 1050);
    // The centre moves to (749, 513). With a size of 697 by 513 the top left corner would be at
    // (400.5, 256.5), so whole pixels miss the centre by half a pixel each way, which adds up to
    // the 1.0 allowed below.
    const QPointF doubledCentre(2 * 374.5, 2 * 256.5);
    // Retried because the new size of a shown window may arrive only through the event loop.
    // QRectF keeps the half pixels that the centre of a QRect would lose.
    QTRY_VERIFY((QRectF(pages->geometry()).center() - doubledCentre).manhattanLength() <= 1.0);
    QCOMPARE(pages->size(), QSize(697, 513));
    form.resize(766, 525);
    // Back at the first size the position must be exact, so no rounding may remain from the larger
    // window.
    QTRY_COMPARE(pages->geometry(), QRect(26, 0, 697, 513));
}

void TForm1Test::pageControlShowsOneTabRowOfFourPages()
{
    TForm1 form;
    auto *pages = find<PageControl>(form, "PageControl1");
    QCOMPARE(pages->count(), 4);
    const QStringList captions = {"        plus, minus, mal, geteilt         ",
                                  "      Vergleich von 2 Integer-Zahlen        ",
                                  "     eine Doppel-Schleife      ",
                                  "       Potenzrechnung         "};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pages->page(i)->objectName(), QString("TabSheet%1").arg(i + 1));
        QCOMPARE(pages->page(i)->windowTitle(), captions[i]);
        // The page's descriptor, in the same order, knows it by the same title.
        const std::string_view title = tavelin::pages::all()[std::size_t(i)].title;
        // A string_view need not end in a NUL, so its length is passed along. The descriptor's
        // title has no padding, whereas the tab captions are padded with spaces; hence the
        // trimming.
        QCOMPARE(QString::fromUtf8(title.data(), qsizetype(title.size())), captions[i].trimmed());
    }
    QCOMPARE(pages->tabRowCount(), 1);
    // The control measures 697 by 513, so a page is 8 pixels narrower and 28 pixels less high.
    QCOMPARE(pages->page(0)->size(), QSize(689, 485));

    // Connected before the click so that it can count the signal: one change of page must report
    // itself once.
    QSignalSpy changed(pages, &PageControl::currentChanged);
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(2).center());
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(changed.size(), 1);
}

void TForm1Test::pageControlWrapsTabsThatDoNotFit()
{
    // The control stands alone here, without the window, so that its width can be chosen freely.
    PageControl pages;
    QFont font("Liberation Sans");
    font.setPixelSize(10);
    pages.setFont(font); // the window's font
    pages.resize(900, 200);
    const QStringList captions = {"        plus, minus, mal, geteilt         ",
                                  "      Vergleich von 2 Integer-Zahlen        ",
                                  "     eine Doppel-Schleife      ",
                                  "       Potenzrechnung         "};
    for (const QString &caption : captions) {
        auto *page = new QWidget;
        // Each page's window title is its caption, set before the page is added.
        page->setWindowTitle(caption);
        pages.addPage(page);
    }
    pages.show();
    QCOMPARE(pages.tabRowCount(), 1);
    // Just wide enough for the last two tabs side by side (with Fusion's padding the four are
    // 175, 199, 147 and 141 wide, Windows' style pads them more): the first two need a row each.
    const int width = pages.tabRect(2).width() + pages.tabRect(3).width();
    // Makes sure of the layout expected below: if the second tab is wider than the fourth, the
    // second and third together are wider than the third and fourth, so they cannot share a row.
    QVERIFY(pages.tabRect(1).width() > pages.tabRect(3).width());
    pages.resize(width, 200);
    QCOMPARE(pages.tabRowCount(), 3);
    for (int i = 0; i < 4; ++i) {
        const QRect tab = pages.tabRect(i);
        // The right edge of a QRect is left + width − 1, so the last column inside the control is
        // `width - 1`.
        QVERIFY(tab.left() >= 0 && tab.right() < width);
        // Wrapping must not squeeze a tab: each stays wider than its whole caption, padding spaces
        // included.
        QVERIFY2(tab.width() > pages.fontMetrics().horizontalAdvance(captions[i]), "elided");
    }
    // The current tab's row sits on the page, below the others; picking a tab on another row
    // brings that row down.
    QCOMPARE(pages.tabRect(0).bottom(), pages.page(0)->geometry().top() - 1);
    pages.setCurrentIndex(3);
    QCOMPARE(pages.tabRect(3).bottom(), pages.page(3)->geometry().top() - 1);
    // The first tab was in the lowest row until now; after the change its row lies wholly above
    // that of the fourth.
    QVERIFY(pages.tabRect(0).bottom() < pages.tabRect(3).top());
    pages.resize(900, 200);
    QCOMPARE(pages.tabRowCount(), 1);
    // When there is room again the tabs return to one row, and the page follows the tab's lower
    // edge.
    QCOMPARE(pages.page(3)->geometry().top(), pages.tabRect(3).bottom() + 1);
}

void TForm1Test::page1ClickShowsBothColumns()
{
    TForm1 form;
    form.show();
    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    type(form, "Edit1", "8");
    type(form, "Edit2", "5");
    find<QPushButton>(form, "Button1")->click();
    // The Pascal box collects the results of both clicks, five lines each: sum, difference,
    // product, quotient and remainder. 300 · 300 = 90000 is above 65535, so this column must not
    // be cut to 16 bits.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo2")),
             QStringList({"600", "0", "90000", "1", "0", "13", "3", "40", "1", "3"}));
    // The register box holds only the last click's five lines; those for 300 and 300 are gone.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo4")),
             QStringList({"13", "3", "40", "1", "3"}));
    // The handler is a slot of its own name, as the button's binding names it.
    QVERIFY(QMetaObject::invokeMethod(&form, "Button1Click"));
    // A third run adds five more lines to the ten. Calling by name works only while the handler is
    // known to the meta-object system under exactly this name.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo2")).size(), 15);
}

void TForm1Test::page1DivisionByZeroShowsTheErrorBox()
{
    TForm1 form;
    form.show();
    // A run with the start values 8 and 5 comes first, so that both boxes hold results when the
    // error occurs.
    find<QPushButton>(form, "Button1")->click();
    type(form, "Edit2", "abc");
    // Has to be set up before the click: the handler runs inside `click()`, so nothing after that
    // call could close a box waiting for an answer.
    const auto box = closeNextMessageBox();
    find<QPushButton>(form, "Button1")->click();

    QVERIFY(box->seen);
    QCOMPARE(box->text, QString("Division durch Null."));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(box->title, QCoreApplication::applicationName());
    QCOMPARE(box->font.pixelSize(), 10); // the window's font, not the application's
    QCOMPARE(box->textPixels, 10);
    QCOMPARE(box->font.family(), form.font().family());
    QVERIFY(form.isVisible());
    // The entry that is no number has been replaced by 1 in the field, although the results below
    // are still those of a zero.
    QCOMPARE(find<QLineEdit>(form, "Edit2")->text(), QString("1"));
    // The failed run leaves what it had worked out before the division: 8 + 0 = 8, 8 − 0 = 8 and 8
    // · 0 = 0.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo2")),
             QStringList({"13", "3", "40", "1", "3", "8", "8", "0"}));
    // Still the five results of the first run: the error came before the register box was touched.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo4")),
             QStringList({"13", "3", "40", "1", "3"}));

    // Zoomed, the box is as large as the window's text.
    QVERIFY(form.findChild<Zoom *>()->zoomTo(200, QRect(0, 0, 3840, 2160)));
    // The field holds 1 since the first error, so a zero has to be entered to provoke the second
    // one.
    type(form, "Edit2", "0");
    const auto zoomedBox = closeNextMessageBox();
    find<QPushButton>(form, "Button1")->click();
    QVERIFY(zoomedBox->seen);
    QCOMPARE(zoomedBox->textPixels, 20);
}

void TForm1Test::page2ClickShowsBothComparisons()
{
    TForm1 form;
    form.show();
    find<PageControl>(form, "PageControl1")->setCurrentIndex(1);
    // Clicked with both fields still empty, which gives the first line, "X1 = 2", in each box.
    find<QPushButton>(form, "Button2")->click();
    type(form, "Edit3", "40000");
    type(form, "Edit4", "5");
    find<QPushButton>(form, "Button2")->click();
    QCOMPARE(find<QLineEdit>(form, "Edit4")->text(), QString("5"));
    // 40000 is greater than 5, so the Pascal column gives 1. The register column gives 2, as a
    // signed 16-bit comparison does: 40000 is there 40000 − 65536 = −25536, which is less than 5.
    // The differing results are intended.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo6")), QStringList({"X1 = 2", "X1 = 1"}));
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo8")), QStringList({"X1 = 2", "X1 = 2"}));
    // The focus goes back to the first field after a click. Page 2 had to be chosen above because
    // a widget on a hidden page cannot have the focus, and the check is retried because activation
    // may come later.
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(form, "Edit3"));
}

void TForm1Test::page3ClickAddsTimeLines()
{
    TForm1 form;
    form.show();
    find<PageControl>(form, "PageControl1")->setCurrentIndex(2);
    type(form, "Edit5", "300");
    find<QPushButton>(form, "Button3")->click();
    // No number: the field must show 1 afterwards, and the click must still add its time line.
    type(form, "Edit5", "x");
    find<QPushButton>(form, "Button3")->click();
    // Times vary from run to run, so only their form is checked: "msec = 0" and "msec = 15" pass,
    // while a sign, a fraction or a leading zero does not.
    const QRegularExpression timeLine("^msec = (0|[1-9][0-9]*)$");
    for (const char *name : {"Memo10", "Memo12"}) {
        const QStringList lines = linesOf(find<QPlainTextEdit>(form, name));
        // The two lines of the start state plus one for each of the two clicks. `startsWith` below
        // covers the differing space after the equals sign.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith("Zeit =") && lines[1].isEmpty(), name);
        QVERIFY2(timeLine.match(lines[2]).hasMatch(), qPrintable(lines[2]));
        QVERIFY2(timeLine.match(lines[3]).hasMatch(), qPrintable(lines[3]));
    }
    QCOMPARE(find<QLineEdit>(form, "Edit5")->text(), QString("1"));
    // A cursor set for the duration of the loops must have been taken back, or it would stay over
    // the whole application.
    QVERIFY(!QApplication::overrideCursor());
}

void TForm1Test::page3ATooLargeShowsTheErrorBox()
{
    TForm1 form;
    form.show();
    // One above the highest value allowed, so the test also pins down the limit itself.
    type(form, "Edit5", "50001");
    const auto box = closeNextMessageBox();
    find<QPushButton>(form, "Button3")->click();
    QVERIFY(box->seen);
    QCOMPARE(box->text, QString::fromUtf8("A darf höchstens 50000 sein."));
    // The box still has its start text: the value is refused before a time is written.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo10")), QStringList({"Zeit =", ""}));
    // The way out through the error must also leave no override cursor behind.
    QVERIFY(!QApplication::overrideCursor());
}

void TForm1Test::page4ClickShowsBothSentences()
{
    TForm1 form;
    form.show();
    // Uses the start values 2 and 4. The page is not brought to the front, since `click()` works
    // on a button that is not visible too.
    find<QPushButton>(form, "Button4")->click();
    // "$" marks a hexadecimal number in Pascal, so the basis is 1 · 16 + 0 = 16.
    type(form, "Edit6", "$10");
    type(form, "Edit7", "-1");
    find<QPushButton>(form, "Button4")->click();
    // One sentence per click, added below the last. It repeats the entries as they were typed, so
    // "$10" stays.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo15")),
             QStringList({"2  hoch  4 =  16", "$10  hoch  -1 =  1"}));
    // Only the second click's lines remain: the two values in decimal, with $10 as 16, and then
    // the sentence. For the negative exponent the columns are meant to differ, 1 above and 0 here.
    QCOMPARE(linesOf(find<QPlainTextEdit>(form, "Memo16")),
             QStringList({"16", "-1", "$10  hoch  -1 =  0"}));
}

// Supplies `main` with a QApplication, which widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
