// `make screenshots`: the handbook's pictures, taken from the real window after the same input a
// teacher would give, so that they show what the program shows today. Each picture is the
// widget as it draws itself, without the desktop's frame.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "ownversionwindow.h"
#include "pagecontrol.h"
#include "pages/pages.h"
#include "programstart.h"
#include "tavelin2.h"

namespace
{

QString outDir;
int failures = 0;

template <typename T> T *named(QWidget &parent, const QString &name)
{
    auto *widget = parent.findChild<T *>(name);
    if (!widget)
        qFatal("no %s", qPrintable(name));
    return widget;
}

void save(QWidget &widget, const char *file)
{
    const QString path = QDir(outDir).filePath(QString::fromUtf8(file));
    if (widget.grab().save(path)) {
        std::cout << qPrintable(path) << "\n";
    } else {
        std::cerr << "cannot write " << qPrintable(path) << "\n";
        ++failures;
    }
}

// Shows page `number`, types `numbers` into its fields as a user would and
// presses its Start button, then waits until the click has written its results.
void click(TForm1 &form, int number, const std::vector<QString> &numbers)
{
    named<PageControl>(form, QStringLiteral("PageControl1"))->setCurrentIndex(number - 1);
    const tavelin::pages::Page &page = tavelin::pages::all()[std::size_t(number - 1)];
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        auto *field = named<QLineEdit>(form, QString::fromUtf8(page.fields[i].control));
        field->clear();
        QTest::keyClicks(field, numbers[i]);
    }
    auto *results = named<QPlainTextEdit>(form, QString::fromUtf8(page.boxes.registerResults));
    const QString before = results->toPlainText();
    named<QPushButton>(form, QString::fromUtf8(page.start))->click();
    if (!QTest::qWaitFor([&] { return results->toPlainText() != before; }, 60000)) {
        std::cerr << "page " << number << ": no results\n";
        ++failures;
    }
    QTest::qWait(100);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: tavelin2_screenshots FOLDER\n";
        return 2;
    }
    chooseWidgetStyle(); // as the program's entry does
    QApplication app(argc, argv);
    outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::cerr << "cannot make " << argv[1] << "\n";
        return 1;
    }
    // A dialog that never showed, or a click that never ended, must not hold a test run.
    QTimer::singleShot(120000, [] { qFatal("the pictures took more than two minutes"); });
    TForm1 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window never became active");

    click(form, 1, {QStringLiteral("300"), QStringLiteral("300")});
    save(form, "seite1.png");
    // the worksheet dialog of that click, taken while it waits for an answer
    QTimer::singleShot(300, [] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            save(*dialog, "arbeitsblatt.png");
            dialog->close();
        } else {
            std::cerr << "no worksheet dialog\n";
            ++failures;
        }
    });
    named<QPushButton>(form, QStringLiteral("Worksheet1"))->click();

    // page 1's own version with its first suggestion taken and run
    named<QPushButton>(form, QStringLiteral("OwnVersionButton1"))->click();
    auto *own = form.findChild<OwnVersionWindow *>(QStringLiteral("OwnVersion1"));
    if (!own)
        qFatal("no own-version window");
    if (!QTest::qWaitForWindowExposed(own))
        qFatal("the own-version window never showed");
    named<QPushButton>(*own, QStringLiteral("OwnSuggestion1"))->click();
    own->calculate();
    auto *results = named<QTableWidget>(*own, QStringLiteral("OwnResults"));
    if (!QTest::qWaitFor([&] { return !own->running() && results->rowCount() > 0; }, 60000)) {
        std::cerr << "the own version gave no results\n";
        ++failures;
    }
    QTest::qWait(100);
    save(*own, "eigene-fassung.png");
    own->hide();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window never became active again");

    click(form, 2, {QStringLiteral("40000"), QStringLiteral("5")});
    save(form, "seite2.png");
    click(form, 3, {QStringLiteral("20000")});
    save(form, "seite3.png");
    // page 4 stepped to the pass where the product first needs more than 32 bits
    click(form, 4, {QStringLiteral("2"), QStringLiteral("40")});
    QTest::keyClick(&form, Qt::Key_F10, Qt::ControlModifier);
    for (int i = 0; i < 18; ++i)
        QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
    QTest::qWait(100);
    save(form, "seite4.png");
    return failures == 0 ? 0 : 1;
}
