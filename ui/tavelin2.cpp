// The main window: builds the layout, binds each Start button to its handler, and hands each
// click to its page's demonstration.
#include "tavelin2.h"

#include "arithmetic.h"
#include "clickonenter.h"
#include "comparison.h"
#include "doubleloop.h"
#include "errorbox.h"
#include "keepcentred.h"
#include "layoutstyle.h"
#include "power.h"
#include "teachinglayer.h"
#include "ui_tavelin2.h"
#include "widgetfields.h"
#include "zoom.h"

// Every field and box of the four pages, as the demonstrations see them.
struct TForm1::Pages {
    explicit Pages(Ui::TForm1 &ui)
        : edit1(ui.Edit1), edit2(ui.Edit2), edit3(ui.Edit3), edit4(ui.Edit4), edit5(ui.Edit5),
          edit6(ui.Edit6), edit7(ui.Edit7), memo2(ui.Memo2), memo4(ui.Memo4), memo6(ui.Memo6),
          memo8(ui.Memo8), memo10(ui.Memo10), memo12(ui.Memo12), memo15(ui.Memo15),
          memo16(ui.Memo16)
    {
    }

    LineEditField edit1, edit2, edit3, edit4, edit5, edit6, edit7;
    PlainTextBox memo2, memo4, memo6, memo8, memo10, memo12, memo15, memo16;
    WaitCursor waitCursor;

    demos::ArithmeticPage arithmetic{edit1, edit2, memo2, memo4};
    demos::ComparisonPage comparison{edit3, edit4, memo6, memo8};
    demos::DoubleLoopPage doubleLoop{edit5, memo10, memo12, waitCursor};
    demos::PowerPage power{edit6, edit7, memo15, memo16, waitCursor};
};

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    setLayoutWindowFont(this);
    ui->setupUi(this);
    applyLayoutStyle(this);
    pages_ = std::make_unique<Pages>(*ui);
    new KeepCentred(ui->PageControl1, size());
    new Zoom(this, property("layoutPosition").toPoint());
    new TeachingLayer(this); // first, so that it sees the fields before the handlers read them

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    for (QPushButton *start : {ui->Button1, ui->Button2, ui->Button3, ui->Button4})
        clickOnEnter(start);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    runHandler(this, [this] { demos::arithmeticClick(pages_->arithmetic); });
}

void TForm1::Button2Click()
{
    runHandler(this, [this] { demos::comparisonClick(pages_->comparison); });
}

void TForm1::Button3Click()
{
    runHandler(this, [this] { demos::doubleLoopClick(pages_->doubleLoop); });
}

void TForm1::Button4Click()
{
    runHandler(this, [this] { demos::powerClick(pages_->power); });
}
