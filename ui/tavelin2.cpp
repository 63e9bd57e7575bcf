// The main window: builds the layout, binds each Start button to its handler, hands each click
// to its page's demonstration, and reports what the click did to its helpers.
#include "tavelin2.h"

#include <QFont>
#include <QShortcut>
#include <array>

#include "arithmetic.h"
#include "clickonenter.h"
#include "clickreport.h"
#include "comparison.h"
#include "doubleloop.h"
#include "errorbox.h"
#include "focusframe.h"
#include "keepcentred.h"
#include "layoutstyle.h"
#include "power.h"
#include "stepping.h"
#include "teachinglayer.h"
#include "ui_tavelin2.h"
#include "widgetfields.h"
#include "zoom.h"

// Every field and box of the four pages, as the demonstrations see them, and per page what a
// click reports from.
struct TForm1::Pages {
    explicit Pages(Ui::TForm1 &ui)
        : edit1(ui.Edit1), edit2(ui.Edit2), edit3(ui.Edit3), edit4(ui.Edit4), edit5(ui.Edit5),
          edit6(ui.Edit6), edit7(ui.Edit7), memo2(ui.Memo2), memo4(ui.Memo4), memo6(ui.Memo6),
          memo8(ui.Memo8), memo10(ui.Memo10), memo12(ui.Memo12), memo15(ui.Memo15),
          memo16(ui.Memo16), clicks{{{{&edit1, &edit2}, &memo4, ui.RegisterPanel1},
                                     {{&edit3, &edit4}, &memo8, ui.RegisterPanel2},
                                     {{&edit5}, &memo12, ui.RegisterPanel3},
                                     {{&edit6, &edit7}, &memo16, ui.RegisterPanel4}}}
    {
    }

    LineEditField edit1, edit2, edit3, edit4, edit5, edit6, edit7;
    PlainTextBox memo2, memo4, memo6, memo8, memo10, memo12, memo15, memo16;
    WaitCursor waitCursor;

    demos::ArithmeticPage arithmetic{edit1, edit2, memo2, memo4};
    demos::ComparisonPage comparison{edit3, edit4, memo6, memo8};
    demos::DoubleLoopPage doubleLoop{edit5, memo10, memo12, waitCursor};
    demos::PowerPage power{edit6, edit7, memo15, memo16, waitCursor};

    struct Click {
        std::vector<LineEditField *> fields; // in the order the handler reads them
        PlainTextBox *registerBox;
        StepPanel *panel;
    };
    std::array<Click, 4> clicks;
};

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    setLayoutWindowFont(this);
    ui->setupUi(this);
    applyLayoutStyle(this);
    pages_ = std::make_unique<Pages>(*ui);
    new KeepCentred(ui->PageControl1, size());

    ui->RegisterPanel1->setUp(1, ui->Memo1, ui->Memo3);
    ui->RegisterPanel2->setUp(2, ui->Memo5, ui->Memo7);
    ui->RegisterPanel3->setUp(3, ui->Memo9, ui->Memo11);
    ui->RegisterPanel4->setUp(4, ui->Memo13, ui->Memo14);

    TeachingLayer::Widgets widgets;
    widgets.listings = {ui->Memo1, ui->Memo3,  ui->Memo5,  ui->Memo7,
                        ui->Memo9, ui->Memo11, ui->Memo13, ui->Memo14};
    widgets.boxes = widgets.listings;
    widgets.boxes << ui->Memo2 << ui->Memo4 << ui->Memo6 << ui->Memo8 << ui->Memo10 << ui->Memo12
                  << ui->Memo15 << ui->Memo16;
    widgets.fields = {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6, ui->Edit7};
    widgets.registerBoxes = {ui->Memo4, ui->Memo8, nullptr, ui->Memo16};
    widgets.pageFields = {
        {{ui->Edit1, ui->Edit2}, {ui->Edit3, ui->Edit4}, {ui->Edit5}, {ui->Edit6, ui->Edit7}}};
    auto *zoom = new Zoom(this, property("layoutPosition").toPoint());
    auto *focusFrame = new FocusFrame(this, {ui->PageControl1}); // the tabs draw their own
    connect(zoom, &Zoom::zoomed, focusFrame, &FocusFrame::setZoom);
    teaching_ = new TeachingLayer(this, widgets);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    for (QPushButton *start : {ui->Button1, ui->Button2, ui->Button3, ui->Button4})
        clickOnEnter(start);
    addKeys();
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    runClick(1, [this] { demos::arithmeticClick(pages_->arithmetic); });
}

void TForm1::Button2Click()
{
    runClick(2, [this] { demos::comparisonClick(pages_->comparison); });
}

void TForm1::Button3Click()
{
    runClick(3, [this] { demos::doubleLoopClick(pages_->doubleLoop); });
}

void TForm1::Button4Click()
{
    runClick(4, [this] { demos::powerClick(pages_->power); });
}

void TForm1::runClick(int page, const std::function<void()> &handler)
{
    Pages::Click &click = pages_->clicks.at(std::size_t(page - 1));
    for (LineEditField *field : click.fields)
        field->beginClick();
    click.registerBox->beginClick();
    teaching_->clickStarting(page);

    ClickReport report;
    report.page = page;
    report.finished = runHandler(this, handler);
    for (const LineEditField *field : click.fields) {
        report.values.push_back(field->clickValue().value_or(0));
        report.reset.push_back(field->clickReset());
        report.typed.push_back(field->clickText());
    }
    report.registerLines = click.registerBox->clickLines();

    teaching_->clickFinished(report);
    click.panel->begin(demos::stepping::programOf(page, report.values));
}

void TForm1::addKeys()
{
    PageControl *pages = ui->PageControl1;
    const auto onKey = [this](QKeySequence key, auto action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };
    for (int page = 0; page < pages->count(); ++page)
        onKey(QKeySequence(Qt::CTRL | (Qt::Key_1 + page)),
              [pages, page] { pages->setCurrentIndex(page); });
    const auto turn = [pages](int by) {
        pages->setCurrentIndex((pages->currentIndex() + by + pages->count()) % pages->count());
    };
    onKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), [turn] { turn(1); });
    onKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [turn] { turn(-1); });

    // Stepping on the page in view.
    const auto panel = [this, pages] { return pages_->clicks.at(pages->currentIndex()).panel; };
    onKey(QKeySequence(Qt::Key_F10), [panel] { panel()->forward(); });
    onKey(QKeySequence(Qt::SHIFT | Qt::Key_F10), [panel] { panel()->back(); });
    onKey(QKeySequence(Qt::CTRL | Qt::Key_F10), [panel] { panel()->toEnd(); });

    // Enter in a field starts its page, as the Start button does.
    const std::array<std::pair<QLineEdit *, QPushButton *>, 7> starts = {
        {{ui->Edit1, ui->Button1},
         {ui->Edit2, ui->Button1},
         {ui->Edit3, ui->Button2},
         {ui->Edit4, ui->Button2},
         {ui->Edit5, ui->Button3},
         {ui->Edit6, ui->Button4},
         {ui->Edit7, ui->Button4}}};
    for (const auto &[field, start] : starts)
        connect(field, &QLineEdit::returnPressed, start, &QPushButton::click);
}
