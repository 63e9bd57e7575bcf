// The real window's colours in a light and a dark palette, the keyboard focus's ring, its zoom
// and where it is placed. The zoom and the placement are handed the available area each test
// wants; only the keys and the wheel use the screen's, a desktop-sized one set for the
// offscreen platform.
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "formtesting.h"
#include "linemarks.h"
#include "pagecontrol.h"
#include "tavelin2.h"
#include "windowicon.h"
#include "zoom.h"

using formtesting::find;
using formtesting::type;

namespace
{

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop theme's palette.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// A light theme with a bright, light selection colour, as KDE's Breeze has it (and Windows 7,
// and Wine): a tint of it is about as light as a faint grey.
QPalette brightSelectionPalette()
{
    QPalette light = QApplication::style()->standardPalette();
    light.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return light;
}

// The application's palette while a test runs, put back however it ends: a check that fails
// returns at once, and a palette left behind would make the next test fail as well.
class PaletteForTest
{
public:
    explicit PaletteForTest(const QPalette &palette) : before_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteForTest() { QApplication::setPalette(before_); }
    PaletteForTest(const PaletteForTest &) = delete;
    PaletteForTest &operator=(const PaletteForTest &) = delete;

private:
    QPalette before_;
};

// The colour a widget's background shows: its own when it fills it, else the nearest ancestor's
// that does, the window's at the latest.
QColor shownBackground(const QWidget *widget)
{
    while (!widget->autoFillBackground() && !widget->isWindow())
        widget = widget->parentWidget();
    return widget->palette().color(widget->backgroundRole());
}

// Each text of the window with the colour it is written in and the colour behind it.
struct ShownText {
    const QWidget *widget;
    QColor text, background;
    QString what() const { return widget->objectName(); }
};

// The step panels are not part of the stored layout; everything else is.
bool inStepPanel(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->objectName().startsWith("RegisterPanel"))
            return true;
    }
    return false;
}

QList<ShownText> textsOf(TForm1 &form)
{
    QList<ShownText> texts;
    for (auto *field : form.findChildren<QLineEdit *>())
        texts << ShownText{field, field->palette().color(QPalette::Text),
                           field->palette().color(QPalette::Base)};
    for (auto *box : form.findChildren<QPlainTextEdit *>())
        texts << ShownText{box, box->palette().color(QPalette::Text),
                           box->viewport()->palette().color(box->viewport()->backgroundRole())};
    for (auto *label : form.findChildren<QLabel *>())
        texts << ShownText{label, label->palette().color(label->foregroundRole()),
                           shownBackground(label)};
    for (auto *group : form.findChildren<QGroupBox *>())
        texts << ShownText{group, group->palette().color(QPalette::WindowText),
                           shownBackground(group)};
    for (auto *button : form.findChildren<QPushButton *>())
        texts << ShownText{button, button->palette().color(QPalette::ButtonText),
                           button->palette().color(QPalette::Button)};
    // The tabs are drawn on the page control with its window colours.
    auto *pages = find<PageControl>(form, "PageControl1");
    texts << ShownText{pages, pages->palette().color(QPalette::WindowText), shownBackground(pages)};
    return texts;
}

bool isBold(const QTextBlock &block)
{
    return block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
}

// A widget's geometry and font size, to compare before and after a zoom.
struct Look {
    QRect geometry;
    int fontPixels;
    bool operator==(const Look &) const = default;
};

QMap<QWidget *, Look> looksOf(TForm1 &form)
{
    QMap<QWidget *, Look> looks;
    for (auto *widget : form.findChildren<QWidget *>()) {
        if (!widget->isWindow()) // a tooltip, say
            looks[widget] = {widget->geometry(), widget->font().pixelSize()};
    }
    return looks;
}

const QRect largeScreen(0, 0, 3840, 2160);

// The pixel size of the tooltip on show, 0 for none.
int toolTipPixels()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible())
            return QFontInfo(window->font()).pixelSize();
    }
    return 0;
}

// Where the focus ring of a control lies, in the window's coordinates: along the inside of the
// control, or of the current tab for the page control.
QRect ringArea(QWidget &form, QWidget *control)
{
    QRect area = control->rect();
    if (auto *pages = qobject_cast<PageControl *>(control))
        area = pages->tabRect(pages->currentIndex());
    return area.translated(control->mapTo(&form, QPoint(0, 0)));
}

// The middle of each side of `area`, `depth` pixels in from it (out of it for a negative one).
QList<QPoint> sideMiddles(const QRect &area, int depth)
{
    const QPoint centre = area.center();
    return {{centre.x(), area.top() + depth},
            {centre.x(), area.bottom() - depth},
            {area.left() + depth, centre.y()},
            {area.right() - depth, centre.y()}};
}

// What is wrong with the ring `width` pixels wide in `focused` (the window with the control
// focused) against `unfocused` (the same window with the focus elsewhere); empty when nothing.
QString ringFault(const QImage &focused, const QImage &unfocused, const QRect &area, int width,
                  const QColor &highlight)
{
    const QColor ring = focused.pixelColor(sideMiddles(area, 0)[0]);
    if (std::abs(ring.hsvHue() - highlight.hsvHue()) > 8)
        return "not a shade of the highlight: " + ring.name();
    for (int depth = 0; depth < width; ++depth) {
        for (const QPoint &at : sideMiddles(area, depth)) {
            if (focused.pixelColor(at) != ring)
                return QString("%1 at %2,%3")
                    .arg(focused.pixelColor(at).name())
                    .arg(at.x())
                    .arg(at.y());
            if (unfocused.pixelColor(at) == ring)
                return QString("the same without the focus at %1,%2").arg(at.x()).arg(at.y());
        }
    }
    // Inside, the control's own background above and below its text; a selection or a mark
    // beside the text may touch the ring. Outside, whatever lies around it.
    QList<QPoint> neighbours = sideMiddles(area, width).mid(0, 2);
    for (const QPoint &outside : sideMiddles(area, -1)) {
        if (focused.rect().contains(outside))
            neighbours << outside;
    }
    for (const QPoint &at : std::as_const(neighbours)) {
        const QColor beside = focused.pixelColor(at);
        if (contrast(ring, beside) < 3.0)
            return QString("%1 on %2 at %3,%4: %5 : 1")
                .arg(ring.name(), beside.name())
                .arg(at.x())
                .arg(at.y())
                .arg(contrast(ring, beside), 0, 'f', 2);
    }
    return {};
}

} // namespace

class AppearanceTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void everyTextIsReadable_data();
    void everyTextIsReadable();
    void focusRingOnEveryStopOfTheTabOrder_data();
    void focusRingOnEveryStopOfTheTabOrder();
    void focusRingStandsApartFromTheStepMark_data();
    void focusRingStandsApartFromTheStepMark();
    void zoomScalesLayoutFontsAndLaterPanels();
    void zoomStepsThatDoNotFitAreNotTaken();
    void keysAndWheelZoomOnTheScreen();
    void fitToTheWindowOrTheScreen();
    void windowIsNeverSmallerThanItsLayout();
    void windowIsPlacedOnTheAvailableArea();
    void windowIconHasItsRenderedSizes();
};

void AppearanceTest::everyTextIsReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("light, bright selection") << brightSelectionPalette();
}

void AppearanceTest::everyTextIsReadable()
{
    QFETCH(QPalette, palette);
    const PaletteForTest inUse(palette);
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList unreadable;
        const QList<ShownText> texts = textsOf(form);
        const auto specified = std::count_if(
            texts.begin(), texts.end(), [](const ShownText &t) { return !inStepPanel(t.widget); });
        QCOMPARE(specified, 7 + 16 + 8 + 7 + 4 + 1);
        QVERIFY(texts.size() > specified); // the step panels' texts are checked too
        for (const ShownText &shown : texts) {
            // A control that cannot be used yet (a step button before the first click) is
            // greyed out on purpose; contrast rules leave inactive controls out.
            if (shown.widget->isEnabled() && contrast(shown.text, shown.background) < 4.5)
                unreadable << QString("%1: %2 on %3")
                                  .arg(shown.what(), shown.text.name(), shown.background.name());
        }
        QCOMPARE(unreadable.join(" | "), QString());

        // The colours the layout fixes stay.
        QCOMPARE(find<QLineEdit>(form, "Edit1")->palette().color(QPalette::Base),
                 QColor(Qt::white));
        QCOMPARE(find<QLineEdit>(form, "Edit5")->palette().color(QPalette::Base),
                 QColor(Qt::green));
        for (auto *field : form.findChildren<QLineEdit *>())
            QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::black));
        for (auto *group : form.findChildren<QGroupBox *>())
            QCOMPARE(group->palette().color(QPalette::WindowText), QColor(Qt::black));

        // A marked line is readable on its tint, and the tint stands out from the box.
        type(form, "Edit1", "300");
        type(form, "Edit2", "300");
        find<QPushButton>(form, "Button1")->click();
        auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
        QTRY_VERIFY(!memo4->extraSelections().isEmpty());
        const auto mark = memo4->extraSelections().first();
        QCOMPARE(mark.format.intProperty(LineMarks::layerProperty),
                 int(LineMarks::Layer::difference));
        const QColor tint = mark.format.background().color();
        const QColor base = memo4->palette().color(QPalette::Base);
        QVERIFY2(contrast(memo4->palette().color(QPalette::Text), tint) >= 4.5,
                 qPrintable(tint.name()));
        QVERIFY2(contrast(tint, base) >= 1.2, qPrintable(tint.name() + " on " + base.name()));
        // The tint runs unbroken from the text's left edge to the box's right one, also after
        // the widest marked line ("24464"), whose text reaches furthest.
        const QImage shot = memo4->viewport()->grab().toImage();
        for (int line = 2; line <= 4; ++line) {
            const QTextBlock block = memo4->document()->findBlockByNumber(line);
            const int y = memo4->cursorRect(QTextCursor(block)).center().y();
            const int left = int(memo4->document()->documentMargin()) + 1;
            // up to the right margin, which Qt keeps clean as the left one
            const int right = memo4->viewport()->width() -
                              int(memo4->document()->documentMargin()) + memo4->cursorWidth();
            QStringList gaps;
            for (int x = left; x < right; ++x)
                if (shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()) == base)
                    gaps << QString::number(x);
            QVERIFY2(
                gaps.isEmpty(),
                qPrintable(
                    QString("line %1, the box's colour at x = %2").arg(line).arg(gaps.join(", "))));
        }

        // An earlier click's lines are muted, yet readable; the band on the caret's line is
        // faint, unlike the tint, and the text on it readable.
        find<QPushButton>(form, "Button1")->click();
        auto *memo2 = find<QPlainTextEdit>(form, "Memo2");
        const QColor text = memo2->palette().color(QPalette::Text);
        const QColor muted = memo2->extraSelections().first().format.foreground().color();
        QVERIFY2(contrast(muted, base) >= 4.5 && contrast(muted, text) >= 1.5,
                 qPrintable(muted.name() + " on " + base.name()));
        memo4->setFocus();
        QTRY_COMPARE(memo4->extraSelections().first().format.intProperty(LineMarks::layerProperty),
                     int(LineMarks::Layer::caret));
        const QColor band = memo4->extraSelections().first().format.background().color();
        QVERIFY2(contrast(text, band) >= 4.5 && contrast(band, base) >= 1.1 &&
                     contrast(band, tint) >= 1.1,
                 qPrintable(band.name()));
    }
}

void AppearanceTest::focusRingOnEveryStopOfTheTabOrder_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("ringWidth");
    QTest::newRow("light") << QApplication::style()->standardPalette() << 100 << 2;
    QTest::newRow("dark") << darkPalette() << 100 << 2;
    QTest::newRow("light at 200 %") << QApplication::style()->standardPalette() << 200 << 4;
    QTest::newRow("dark at 200 %") << darkPalette() << 200 << 4;
}

void AppearanceTest::focusRingOnEveryStopOfTheTabOrder()
{
    QFETCH(QPalette, palette);
    QFETCH(int, percent);
    QFETCH(int, ringWidth);
    const PaletteForTest inUse(palette);
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Zoomed with the ring on, the ring follows its control's new size, the zoom having met
        // it on another control before.
        auto *zoom = form.findChild<Zoom *>();
        find<QWidget>(form, "Button1")->setFocus(Qt::TabFocusReason);
        QVERIFY(zoom->zoomTo(125, largeScreen));
        auto *edit1 = find<QWidget>(form, "Edit1");
        edit1->setFocus(Qt::TabFocusReason);
        QVERIFY(zoom->zoomTo(percent, largeScreen));
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        auto *pages = find<PageControl>(form, "PageControl1");
        const QImage zoomedOnEdit1 = form.grab().toImage();
        pages->setFocus(Qt::TabFocusReason);
        QCOMPARE(ringFault(zoomedOnEdit1, form.grab().toImage(), ringArea(form, edit1), ringWidth,
                           highlight),
                 QString());
        type(form, "Edit5", "100"); // page 3's loops take no time
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            // After a click, so that the step panel's buttons are in the tab order too.
            find<QPushButton>(form, qPrintable(QString("Button%1").arg(page + 1)))->click();
            // Every control of the page the Tab key can reach, and the tabs.
            QStringList reachable = {pages->objectName()};
            for (auto *control : pages->page(page)->findChildren<QWidget *>()) {
                if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() &&
                    control->isVisible())
                    reachable << control->objectName();
            }

            pages->setFocus(Qt::TabFocusReason);
            QList<QWidget *> stops;
            QList<QImage> shots;
            do {
                stops << QApplication::focusWidget();
                shots << form.grab().toImage();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            } while (QApplication::focusWidget() != pages && stops.size() < 40);
            shots << form.grab().toImage(); // the first again, with the focus on the tabs

            QStringList reached;
            for (const QWidget *stop : std::as_const(stops))
                reached << stop->objectName();
            reached.sort();
            reachable.sort();
            QCOMPARE(reached, reachable);
            for (int i = 0; i < stops.size(); ++i) {
                const QString fault = ringFault(shots[i], shots[i + 1], ringArea(form, stops[i]),
                                                ringWidth, highlight);
                QVERIFY2(fault.isEmpty(), qPrintable(stops[i]->objectName() + ": " + fault));
            }
        }
    }
}

void AppearanceTest::focusRingStandsApartFromTheStepMark_data()
{
    focusRingOnEveryStopOfTheTabOrder_data();
}

// The step mark runs across the whole width of a listing, in the highlight colour as the ring:
// where the two meet, a line of the box's own colour keeps them apart.
void AppearanceTest::focusRingStandsApartFromTheStepMark()
{
    QFETCH(QPalette, palette);
    QFETCH(int, percent);
    QFETCH(int, ringWidth);
    const PaletteForTest inUse(palette);
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.findChild<Zoom *>()->zoomTo(percent, largeScreen));
        find<QPushButton>(form, "Button1")->click();
        auto *memo3 = find<QPlainTextEdit>(form, "Memo3");
        memo3->setFocus(Qt::TabFocusReason);
        memo3->setTextCursor(QTextCursor(memo3->document()->findBlockByNumber(8)));
        const QImage shot = form.grab().toImage();
        const QRect area = ringArea(form, memo3);
        const QColor ring = shot.pixelColor(sideMiddles(area, 0)[0]);
        const QRect marked =
            memo3->cursorRect(QTextCursor(memo3->document()->findBlockByNumber(1)));
        const int y = memo3->viewport()->mapTo(&form, marked.center()).y();
        const QColor mark = palette.color(QPalette::Highlight);
        for (const int x : {area.left() + ringWidth, area.right() - ringWidth}) {
            const QColor beside = shot.pixelColor(x, y);
            QVERIFY2(
                contrast(ring, beside) >= 3.0,
                qPrintable(QString("%1 beside %2 at %3").arg(beside.name(), ring.name()).arg(x)));
        }
        // The mark is there, reaching to the line.
        const int inner = area.right() - ringWidth - 1;
        QVERIFY2(shot.pixelColor(inner, y) == mark, qPrintable(shot.pixelColor(inner, y).name()));
    }
}

void AppearanceTest::zoomScalesLayoutFontsAndLaterPanels()
{
    TForm1 form;
    // A panel added to a page after the form was built, as a page's extra controls are: a
    // button its layout places and a label placed by hand.
    auto *panel = new QWidget(find<QWidget>(form, "TabSheet1"));
    panel->setGeometry(525, 20, 160, 200);
    auto *layout = new QVBoxLayout(panel);
    auto *panelButton = new QPushButton("Schritt", panel);
    layout->addWidget(panelButton);
    layout->addStretch();
    auto *panelLabel = new QLabel("AX = 0", panel);
    panelLabel->setGeometry(8, 170, 100, 13);
    form.show();
    type(form, "Edit1", "300");
    type(form, "Edit2", "300");
    find<QPushButton>(form, "Button1")->click();
    auto *memo4 = find<QPlainTextEdit>(form, "Memo4");
    QTRY_VERIFY(isBold(memo4->document()->findBlockByNumber(3)));
    const auto atStart = looksOf(form);
    // What F1 on a marked line shows: its explanation, in a tooltip.
    const auto explainMarkedLine = [memo4] {
        QTextCursor line(memo4->document()->findBlockByNumber(3));
        line.movePosition(QTextCursor::NextCharacter);
        memo4->setTextCursor(line);
        QToolTip::hideText();
        QTest::keyClick(memo4, Qt::Key_F1);
        return QToolTip::text();
    };
    QVERIFY(explainMarkedLine().contains("div cx teilt DX:AX"));
    const int toolTipAt100 = toolTipPixels();
    QVERIFY(toolTipAt100 > 0);

    auto *zoom = form.findChild<Zoom *>();
    QVERIFY(zoom->zoomTo(200, largeScreen));
    QCOMPARE(zoom->percent(), 200);
    QCOMPARE(form.size(), QSize(1532, 1050));
    const struct {
        const char *name;
        QRect geometry;
        int fontPixels;
    } doubled[] = {
        {"PageControl1", {52, 0, 1394, 1026}, 20}, {"Label2", {338, 40, 142, 26}, 20},
        {"Button1", {90, 536, 122, 40}, 20},       {"Memo3", {308, 366, 374, 596}, 30},
        {"GroupBox1", {48, 66, 200, 170}, 22},     {"Edit1", {40, 66, 118, 42}, 22},
        {"Memo16", {764, 222, 278, 494}, 26},
    };
    for (const auto &control : doubled) {
        auto *widget = find<QWidget>(form, control.name);
        QCOMPARE(widget->geometry(), control.geometry);
        QCOMPARE(widget->font().pixelSize(), control.fontPixels);
    }
    // The tab row grows with its font; the pages fill the page control's doubled page area.
    auto *pages = find<PageControl>(form, "PageControl1");
    QCOMPARE(pages->tabRowCount(), 1);
    QCOMPARE(pages->page(0)->size(), QSize(1378, 970));
    QCOMPARE(panel->geometry(), QRect(1050, 40, 320, 400));
    QCOMPARE(panelLabel->geometry(), QRect(16, 340, 200, 26));
    QCOMPARE(panelButton->font().pixelSize(), 20);
    QVERIFY(panel->geometry().contains(panelButton->geometry().translated(panel->pos())));
    // The marks are part of the text, not of the box's font: they stay, and still explain.
    for (int line : {2, 3, 4})
        QVERIFY(isBold(memo4->document()->findBlockByNumber(line)));
    QTextCursor line(memo4->document()->findBlockByNumber(3));
    line.movePosition(QTextCursor::NextCharacter);
    const QPoint overMarkedLine = memo4->cursorRect(line).center();
    QHelpEvent hover(QEvent::ToolTip, overMarkedLine,
                     memo4->viewport()->mapToGlobal(overMarkedLine));
    QApplication::sendEvent(memo4->viewport(), &hover);
    QVERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains("div cx teilt DX:AX"), qPrintable(QToolTip::text()));
    QCOMPARE(toolTipPixels(), 2 * toolTipAt100);
    QVERIFY(explainMarkedLine().contains("div cx teilt DX:AX"));
    QCOMPARE(toolTipPixels(), 2 * toolTipAt100);
    QToolTip::hideText();

    QVERIFY(zoom->zoomTo(100, largeScreen));
    QCOMPARE(form.size(), QSize(766, 525));
    QCOMPARE(looksOf(form), atStart);
    QVERIFY(explainMarkedLine().contains("div cx teilt DX:AX"));
    QCOMPARE(toolTipPixels(), toolTipAt100);
}

void AppearanceTest::zoomStepsThatDoNotFitAreNotTaken()
{
    TForm1 form;
    form.show();
    auto *zoom = form.findChild<Zoom *>();
    const QRect projector(0, 0, 1024, 768);
    QVERIFY(zoom->zoomTo(125, projector));
    QVERIFY(!zoom->zoomTo(150, projector));
    QCOMPARE(zoom->percent(), 125);
    QCOMPARE(form.size(), QSize(958, 656));
    QVERIFY(projector.contains(form.frameGeometry()));
    // Smaller always goes, even onto an area the window does not fit.
    QVERIFY(zoom->zoomTo(100, QRect(0, 0, 640, 480)));
    QCOMPARE(form.size(), QSize(766, 525));
}

// "An Fenster anpassen" (Ctrl+Shift+0): any whole percentage at which the layout fits; a
// maximised window takes it at once and gives it back when restored.
void AppearanceTest::fitToTheWindowOrTheScreen()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *zoom = form.findChild<Zoom *>();
    const QRect screen = form.screen()->availableGeometry();
    const QSize frame = form.frameGeometry().size() - form.size();
    const int fitting = zoom::fitting(QSize(766, 525), frame, screen.size());
    QVERIFY2(fitting > 200 && fitting < 250, qPrintable(QString::number(fitting)));
    QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(zoom->percent(), fitting);
    QCOMPARE(QToolTip::text(),
             QString::fromUtf8("An den Bildschirm angepasst: %1 %.").arg(fitting));
    QCOMPARE(form.size(), zoom::scaled(QSize(766, 525), fitting));
    QVERIFY(screen.contains(form.frameGeometry()));
    QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier); // on to the next step down
    QCOMPARE(zoom->percent(), 200);
    // the same key as a German keyboard gives it: Shift+0 types "="
    QTest::keyClick(&form, Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(zoom->percent(), fitting);
    QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 200);

    const QSize normal = form.size();
    form.showMaximized();
    QTRY_VERIFY(form.isMaximized());
    // Under Wine's X display there is no window manager to give a maximised window more room.
    if (!QTest::qWaitFor([&] { return form.size() != normal; }, 2000))
        QSKIP("the platform gives a maximised window no more room here");
    QTRY_VERIFY(zoom->percent() > 200);
    QCOMPARE(zoom->percent(), zoom::fitting(QSize(766, 525), QSize(), form.size()));
    auto *pages = find<QWidget>(form, "PageControl1");
    QVERIFY(form.rect().contains(pages->geometry()));
    form.showNormal();
    QTRY_COMPARE(zoom->percent(), 200);
    QTRY_COMPARE(form.size(), QSize(1532, 1050));

    // Maximised before any zoom: the pages lie centred in the window, wholly inside it, and
    // back at their own place when it is restored.
    TForm1 first;
    auto *firstPages = find<QWidget>(first, "PageControl1");
    const QRect designed = firstPages->geometry();
    first.showMaximized();
    QTRY_VERIFY(first.isMaximized());
    QTRY_VERIFY(first.size() != QSize(766, 525));
    QTRY_VERIFY(first.findChild<Zoom *>()->percent() > 100);
    const QPointF relative(QRectF(designed).center().x() / 766,
                           QRectF(designed).center().y() / 525);
    QTRY_VERIFY2(first.rect().contains(firstPages->geometry()),
                 qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                .arg(firstPages->x())
                                .arg(firstPages->y())
                                .arg(firstPages->width())
                                .arg(firstPages->height())
                                .arg(first.width())
                                .arg(first.height())));
    QVERIFY(std::abs(QRectF(firstPages->geometry()).center().x() - relative.x() * first.width()) <=
            1);
    QVERIFY(std::abs(QRectF(firstPages->geometry()).center().y() - relative.y() * first.height()) <=
            1);
    first.showNormal();
    QTRY_COMPARE(first.size(), QSize(766, 525));
    QTRY_COMPARE(firstPages->geometry(), designed);
}

void AppearanceTest::keysAndWheelZoomOnTheScreen()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *zoom = form.findChild<Zoom *>();
    const QRect screen = form.screen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1920, 1200)); // from offscreen-screen.json
    QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 125);
    QTest::keyClick(&form, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 150);
    // From inside a box too, which takes other keys for its text.
    auto *memo3 = find<QPlainTextEdit>(form, "Memo3");
    memo3->setFocus();
    const QString listing = memo3->toPlainText();
    QTest::keyClick(memo3, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(memo3, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 200);
    // 250 % would be 1915 x 1313: too high for the screen, so the step is not taken, and a
    // short note says so.
    QToolTip::hideText();
    QTest::keyClick(memo3, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 200);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QString::fromUtf8("Größer geht auf diesem Bildschirm nicht (200 %)."));
    QCOMPARE(memo3->toPlainText(), listing);
    QVERIFY(screen.contains(form.frameGeometry()));
    QTest::keyClick(memo3, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 175);

    QWidget *viewport = find<QPlainTextEdit>(form, "Memo1")->viewport();
    const auto turn = [viewport](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    turn(-120, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 150);
    turn(-60, Qt::ControlModifier); // half a notch, as a touchpad sends it
    QCOMPARE(zoom->percent(), 150);
    turn(-60, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 125);
    turn(120, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 150);
    turn(-120, Qt::NoModifier); // without Ctrl the wheel is the box's
    QCOMPARE(zoom->percent(), 150);
    QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 100);
    QCOMPARE(form.size(), QSize(766, 525));
    QCOMPARE(form.pos(), QPoint(456, 118));
    // At the smallest step, a step down says that there is none.
    turn(-120, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 100);
    QCOMPARE(QToolTip::text(), QString::fromUtf8("Kleiner als 100 % geht nicht."));
    QToolTip::hideText();
}

void AppearanceTest::windowIsNeverSmallerThanItsLayout()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *zoom = form.findChild<Zoom *>();
    // Shrunk as far as it goes, the window still shows the first page's fields and Start.
    const auto shrunk = [&form] {
        form.resize(200, 150);
        for (const char *name : {"Edit1", "Edit2", "Button1", "Memo3"}) {
            auto *control = find<QWidget>(form, name);
            const QRect shown(control->mapTo(&form, QPoint(0, 0)), control->size());
            if (!form.rect().contains(shown))
                return QString(name);
        }
        return QString();
    };
    for (int percent : {100, 150, 200, 125}) {
        QVERIFY(zoom->zoomTo(percent, largeScreen));
        const QSize layout = zoom::scaled(QSize(766, 525), percent);
        QCOMPARE(form.minimumSize(), layout);
        QCOMPARE(shrunk(), QString());
        QCOMPARE(form.size(), layout);
    }
}

void AppearanceTest::windowIsPlacedOnTheAvailableArea()
{
    TForm1 form;
    auto *zoom = form.findChild<Zoom *>();
    // Where it was laid out, when it fits there.
    zoom->place(QRect(0, 0, 1920, 1080));
    QCOMPARE(form.pos(), QPoint(456, 118));
    // A projector's screen: moved left just enough.
    zoom->place(QRect(0, 0, 1024, 768));
    QCOMPARE(form.pos(), QPoint(1024 - 766, 118));
    // Smaller than the window: to the area's top left.
    const QRect small(30, 20, 640, 480);
    zoom->place(small);
    QCOMPARE(form.pos(), small.topLeft());

    // Shown and moved by the user, a zoom step keeps it there while it fits, and the step back
    // undoes what a step had to move.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.move(100, 50);
    // A screen that has room for 150 % with the window system's frame (none offscreen), but not
    // at the place the window was moved to.
    const QSize frame = form.frameGeometry().size() - form.size();
    const QRect screen(0, 0, 1280, zoom::scaled(525, 150) + frame.height() + 12);
    QVERIFY(zoom->zoomTo(125, screen));
    QCOMPARE(form.pos(), QPoint(100, 50));
    QVERIFY(zoom->zoomTo(150, screen));
    QVERIFY(screen.contains(form.frameGeometry()));
    QCOMPARE(form.pos(), QPoint(100, screen.height() - form.frameGeometry().height()));
    QVERIFY(zoom->zoomTo(125, screen));
    QCOMPARE(form.pos(), QPoint(100, 50));
}

void AppearanceTest::windowIconHasItsRenderedSizes()
{
    const QIcon icon = windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>({{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
    for (int side : {16, 32, 48, 128, 256}) {
        const QImage image = icon.pixmap(side, side).toImage();
        QCOMPARE(image.size(), QSize(qMin(side, 128), qMin(side, 128)));
        // Drawn, not empty: the icon's blue face at its centre.
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 4);
        QVERIFY2(centre.alpha() == 255 && centre.blue() > centre.red(), qPrintable(centre.name()));
    }
}

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
