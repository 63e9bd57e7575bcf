// Links in the real window: a link's page, numbers and own version arrive as if typed and
// Started, and a link made from a page's fields opens the same page with the same texts.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "commandline/pagelink.h"
#include "formtesting.h"
#include "listingeditor.h"
#include "ownversionwindow.h"
#include "pagecontrol.h"
#include "pages/pages.h"
#include "tavelin2.h"

using formtesting::find;
using formtesting::type;

namespace
{

// Looks the name up as a line edit first, then as a multi-line box, and last as a label, so one
// call reads fields, result boxes and state labels alike. findChild gives null when the form has
// no child of that type and name, which is what moves the search on.
QString textOf(QWidget &form, const QString &name)
{
    if (auto *edit = form.findChild<QLineEdit *>(name))
        return edit->text();
    if (auto *box = form.findChild<QPlainTextEdit *>(name))
        return box->toPlainText();
    return find<QLabel>(form, qPrintable(name))->text();
}

// Keeps the order of the page's fields, since the caller pairs entry i with texts[i]. The size is
// passed along because the control name is read by data and length, not up to a terminating zero.
QStringList names(std::span<const tavelin::pages::Field> fields)
{
    QStringList list;
    for (const tavelin::pages::Field &field : fields)
        list << QString::fromUtf8(field.control.data(), qsizetype(field.control.size()));
    return list;
}

} // namespace

// Each test builds its own TForm1 windows on the stack, so nothing typed or opened in one test or
// data row carries over to the next.
class LinksTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
    // that the _data slot adds.
    void linkDoesWhatTypingAndStartDo_data();
    void linkDoesWhatTypingAndStartDo();
    void leftOutPartsAreNamedOnThePanel_data();
    void leftOutPartsAreNamedOnThePanel();
    void ownVersionFromALinkIsOpenedNotRun();
    void linkToAPageOpensItWithTheSameTexts();
};

// The page column counts from 1, as links do, and texts holds one entry per input field in the
// page's order. The row with "abc" checks that text which is no number still gives the same result
// by link as by hand.
void LinksTest::linkDoesWhatTypingAndStartDo_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("page 1") << 1 << QStringList{"300", "300"};
    QTest::newRow("page 2") << 2 << QStringList{"40000", "5"};
    QTest::newRow("page 2, a field that does not read") << 2 << QStringList{"abc", "7"};
    QTest::newRow("page 4") << 4 << QStringList{"$1F", "-2"};
}

// The link's window and a window typed into by hand end with the same fields and boxes.
void LinksTest::linkDoesWhatTypingAndStartDo()
{
    QFETCH(int, page);
    QFETCH(QStringList, texts);
    // Pages count from 1 but the table and the tabs from 0, so page 4 is entry 3 and tab 3.
    const tavelin::pages::Page &shown = tavelin::pages::all()[std::size_t(page - 1)];
    const QStringList fields = names(shown.fields);
    std::vector<std::string> given;
    for (const QString &text : texts)
        given.push_back(text.toStdString());

    TForm1 linked;
    linked.show();
    const std::string link = tavelin::pageLink::make("", page, given);
    linked.openLink(link);
    QCOMPARE(find<PageControl>(linked, "PageControl1")->currentIndex(), page - 1);

    TForm1 typed;
    typed.show();
    find<PageControl>(typed, "PageControl1")->setCurrentIndex(page - 1);
    // The loop is bounded by the page's fields, so every row needs at least as many texts as its
    // page has fields.
    for (qsizetype i = 0; i < fields.size(); ++i)
        type(typed, qPrintable(fields[i]), texts[i]);
    find<QPushButton>(typed, std::string(shown.start).c_str())->click();

    // The order matters for the last check: fields first, then the high-level box, the register
    // box and the state label. With two fields, compared[2] is therefore the high-level box.
    QStringList compared = fields;
    for (const std::string_view box : {shown.boxes.highLevelResults, shown.boxes.registerResults})
        compared << QString::fromUtf8(box.data(), qsizetype(box.size()));
    compared << QStringLiteral("StepState%1").arg(page);
    for (const QString &name : compared)
        QCOMPARE(textOf(linked, name), textOf(typed, name));
    // Equal texts alone would also pass if neither window had calculated anything. This makes sure
    // there was a result to compare.
    QVERIFY(!textOf(linked, compared[fields.size()]).isEmpty());
}

void LinksTest::leftOutPartsAreNamedOnThePanel_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("note");
    // For an unknown page the link's a=1 must not land anywhere: the window stays on page 1 and
    // Edit1 still reads 8.
    QTest::newRow("no such page") << "seite=9&a=1" << 1 << "Edit1"
                                  << "8" << QString::fromUtf8("Eine Seite „9“ gibt es nicht");
    // A surplus part does not spoil the rest: a=100 is still filled in, and only "b" is reported.
    QTest::newRow("page 3 has one field")
        << "seite=3&a=100&b=5" << 3 << "Edit5"
        << "100"
        << QString::fromUtf8(
               "Seite 3 hat kein Eingabefeld für „b“; die Angabe „b“ wird übergangen.");
    // An own version that cannot be read is dropped by itself, while the page and its number are
    // still taken over.
    QTest::newRow("broken own version")
        << "seite=4&a=5&fassung=AAAA" << 4 << "Edit6"
        << "5" << QString::fromUtf8("Die eigene Fassung im Link ist unvollständig oder verändert");
}

void LinksTest::leftOutPartsAreNamedOnThePanel()
{
    QFETCH(QString, query);
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, fieldText);
    QFETCH(QString, note);
    TForm1 form;
    form.show();
    form.openLink(query.toStdString());
    QCOMPARE(find<PageControl>(form, "PageControl1")->currentIndex(), page - 1);
    QCOMPARE(textOf(form, field), fieldText);
    const QString state = textOf(form, QStringLiteral("StepState%1").arg(page));
    // Only a part of the label is required, because other text may stand beside the note. The
    // whole label is printed on failure.
    QVERIFY2(state.contains(note), qPrintable(state));
    QVERIFY(!form.findChild<OwnVersionWindow *>());
}

void LinksTest::ownVersionFromALinkIsOpenedNotRun()
{
    TForm1 form;
    form.show();
    // Another register, a count down and a stray store: any text, as typed.
    const std::string text = "xor ecx, ecx\nmov cx, B\n@1:\nmov x1, cx\nloop @1\n; äöü\n";
    form.openLink(tavelin::pageLink::make("", 1, std::vector<std::string>{"2", "3"}, text));
    auto *window = form.findChild<OwnVersionWindow *>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The umlauts and line breaks in the text check that the link carries UTF-8 and control
    // characters unchanged, down to the final newline.
    QCOMPARE(window->editor()->toPlainText().toStdString(), text);
    // The own version's window still says that nothing was calculated, although the page's own
    // Start has run, as the check of Memo4 below shows.
    QCOMPARE(find<QLabel>(*window, "OwnNumbers")->text(),
             QString::fromUtf8("Noch nicht gerechnet."));
    QCOMPARE(textOf(form, "Edit2"), QString("3"));
    QVERIFY(!textOf(form, "Memo4").isEmpty()); // Start was pressed

    // What the link left out is told in the own version's window too, which is in front.
    TForm1 noted;
    noted.show();
    noted.openLink(tavelin::pageLink::make("", 1, std::vector<std::string>{"2", "3"}, text) +
                   "&c=1");
    auto *notedWindow = noted.findChild<OwnVersionWindow *>();
    QVERIFY(notedWindow);
    const QString left = QString::fromUtf8("Die Angabe „c“ kennt das Programm nicht");
    QVERIFY2(textOf(*notedWindow, "OwnStepState1").contains(left),
             qPrintable(textOf(*notedWindow, "OwnStepState1")));
    QVERIFY(textOf(noted, "StepState1").contains(left));
}

void LinksTest::linkToAPageOpensItWithTheSameTexts()
{
    TForm1 form;
    form.show();
    find<PageControl>(form, "PageControl1")->setCurrentIndex(3);
    // The leading space and the plus sign would be lost if the link carried the numbers 12 and 3
    // instead of the typed texts. Start is not clicked in this window, so the link is made from
    // the fields alone.
    type(form, "Edit6", " 12");
    type(form, "Edit7", "+3");
    const std::string base = "https://schule.example/tavelin2/index.html";
    const std::string link = form.linkTo(tavelin::pages::all()[3], base);
    QVERIFY(link.starts_with(base + "?seite=4&"));

    TForm1 opened;
    opened.show();
    // Cutting off the base leaves the query with its question mark, "?seite=4&...". The view
    // points into link, which lives to the end of the test.
    opened.openLink(std::string_view(link).substr(base.size()));
    QCOMPARE(find<PageControl>(opened, "PageControl1")->currentIndex(), 3);
    QCOMPARE(textOf(opened, "Edit6"), QString(" 12"));
    QCOMPARE(textOf(opened, "Edit7"), QString("+3"));
    QVERIFY(!textOf(opened, "Memo15").isEmpty());
}

// Provides main() and runs the private slots. The moc include has to follow because a class with
// Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(LinksTest)
#include "links_window_test.moc"
