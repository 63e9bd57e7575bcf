// The main window: builds the layout, binds each Start button to its handler, hands each click
// to its page's descriptor, and gives what the click did to its helpers; opens what a link asks
// for, and makes the link to a page.
#include "tavelin2.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPushButton>
#include <QShortcut>

#include "clickonenter.h"
#include "commandline/pagelink.h"
#include "errorbox.h"
#include "focusframe.h"
#include "handbookwindow.h"
#include "inputdrain.h"
#include "keepcentred.h"
#include "keymap.h"
#include "latestclick.h"
#include "layoutstyle.h"
#include "linemarks.h"
#include "listingeditor.h"
#include "ownversionwindow.h"
#include "pagecontrol.h"
#include "pages/pages.h"
#include "qtexts.h"
#include "steppanel.h"
#include "teachinglayer.h"
#include "ui_tavelin2.h"
#include "widgetfields.h"
#if defined(Q_OS_WASM)
#include "dialogfocus.h"
#include "weblink.h"
#include "windowplace.h"
#endif
#include "worksheetdialog.h"
#include "worksheets/worksheet.h"
#include "zoom.h"

namespace texts = tavelin::worksheet::texts;

// One page's fields and boxes as its handler sees them.
struct TForm1::PageForm {
    PageForm(const PageWidgets &widgets, tavelin::BusyIndicator &waitCursor)
        : highLevel(widgets.highLevelResults), registerLevel(widgets.registerResults),
          busy(*widgets.panel, waitCursor) // the step panel says what runs, then the wait cursor
    {
        for (const auto &[field, edit] : widgets.fields)
            fields.push_back(std::make_unique<LineEditField>(edit));
        for (const auto &field : fields)
            controls.push_back(field.get());
    }

    std::vector<std::unique_ptr<LineEditField>> fields; // in the order of the page's fields
    std::vector<tavelin::InputField *> controls;
    PlainTextBox highLevel, registerLevel;
    PanelBusy busy;
};

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    setLayoutWindowFont(this);
    ui->setupUi(this);
    applyLayoutStyle(this);
    for (const tavelin::pages::Page &page : tavelin::pages::all()) {
        PageWidgets &widgets = widgets_.emplace_back(findPageWidgets(*this, page));
        widgets.panel = namedControl<StepPanel>(*this, page.panel);
        // The listings are written once, in their tables; the boxes show them from there.
        widgets.highLevelListing->setPlainText(
            QString::fromStdString(tavelin::listings::text(page.highLevel())));
        widgets.registerListing->setPlainText(
            QString::fromStdString(tavelin::listings::text(page.registerLevel())));
        widgets.panel->setUpWhenShown(widgets); // its rows when its page is first in view
        for (QPlainTextEdit *box : widgets.boxes())
            LineMarks::of(box); // each shows the line at its caret while it has the focus
        widgets.panel->addAction(QStringLiteral("Worksheet%1").arg(page.number),
                                 qtext(texts::panelButton), qtext(texts::panelButtonTip),
                                 qtext(texts::panelButtonName), true,
                                 [this, &page] { openWorksheet(page); });
        const QString ownVersion = QString::fromUtf8("Eigene Fassung …");
        const QString own = QStringLiteral("OwnVersionButton%1").arg(page.number);
        widgets.panel->addAction(
            own, ownVersion,
            QStringLiteral("%1 (%2)").arg(ownVersion, keymap::named(keymap::ownVersion())),
            ownVersion, false, [this, &page] { showOwnVersion(page); });
        // A shortcut of a hidden panel (a page not in view) does not answer.
        StepPanel *panel = widgets.panel;
        connect(new QShortcut(keymap::ownVersion(), panel), &QShortcut::activated, panel,
                [panel, own] { panel->action(own)->click(); });
#if defined(Q_OS_WASM)
        const QString copyLink = QStringLiteral("Link kopieren");
        widgets.panel->addAction(
            QStringLiteral("LinkButton%1").arg(page.number), copyLink,
            QString::fromUtf8("Einen Link kopieren, der diese Seite mit den Zahlen in ihren "
                              "Eingabefeldern öffnet und Start drückt"),
            copyLink, false, [this, &page, panel = widgets.panel] {
                panel->tell(weblink::copy(linkTo(page, weblink::pageAddress())));
            });
#endif
    }
    auto *drain = new InputDrain(this);
    waitCursor_ = std::make_unique<WaitCursor>(*drain);
    for (const PageWidgets &widgets : widgets_)
        forms_.push_back(std::make_unique<PageForm>(widgets, *waitCursor_));
    auto *centred = new KeepCentred(ui->PageControl1, size());
    auto *zoom = new Zoom(this, property("layoutPosition").toPoint());
    zoom_ = zoom;
    // A maximised window keeps its size while the zoom scales the pages within it.
    connect(zoom, &Zoom::zoomed, centred, [this, centred] {
        if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            centred->recentre();
    });
    installApplicationFilters(zoom, drain);
    auto *focusFrame = new FocusFrame(this, {ui->PageControl1}); // the tabs draw their own
    connect(zoom, &Zoom::zoomed, focusFrame, &FocusFrame::setZoom);
    teaching_ = new TeachingLayer(this, widgets_);
    latest_ = new LatestClick(this);

    // Each Start button's handler is the form's slot named after it: Button1 runs Button1Click.
    for (const PageWidgets &widgets : widgets_) {
        const QByteArray handler = widgets.start->objectName().toLatin1() + "Click()";
        const int slot = metaObject()->indexOfSlot(handler.constData());
        if (slot < 0)
            qFatal("The form has no handler %s for its page's Start button", handler.constData());
        connect(widgets.start, QMetaMethod::fromSignal(&QPushButton::clicked), this,
                metaObject()->method(slot));
    }
    addKeys(zoom);
}

TForm1::~TForm1() = default;

void TForm1::runClick(const tavelin::pages::Page &page)
{
    const PageWidgets &widgets = widgetsOf(page);
    teaching_->clickStarting(widgets);
    widgets.panel->clickStarting();
    PageForm &controls = *forms_.at(static_cast<std::size_t>(&widgets - widgets_.data()));
    tavelin::pages::Form form{controls.controls, controls.highLevel, controls.registerLevel,
                              controls.busy};
    tavelin::ClickResult click = page.click(form);
    if (click.error)
        showErrorBox(this, *click.error);
    teaching_->clickFinished(widgets, click);
    latest_->clickFinished(widgets, click);
    widgets.panel->begin(click);
    latestClicks_.insert_or_assign(&page, std::move(click));
}

void TForm1::Button1Click()
{
    runClick(tavelin::pages::arithmetic);
}

void TForm1::Button2Click()
{
    runClick(tavelin::pages::comparison);
}

void TForm1::Button3Click()
{
    runClick(tavelin::pages::doubleLoop);
}

void TForm1::Button4Click()
{
    runClick(tavelin::pages::power);
}

const PageWidgets &TForm1::widgetsOf(const tavelin::pages::Page &page) const
{
    for (const PageWidgets &widgets : widgets_) {
        if (widgets.page == &page)
            return widgets;
    }
    qFatal("A page without widgets: %d", page.number);
}

void TForm1::openWorksheet(const tavelin::pages::Page &page)
{
    const auto latest = latestClicks_.find(&page);
    if (latest == latestClicks_.end())
        return;
    auto *dialog = new WorksheetDialog(tavelin::worksheet::sheetOf(page, latest->second), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog is a window of its own and would take the application's font: it keeps the
    // window's, at the window's zoom, as the error box does.
    dialog->setFont(font());
    dialog->setZoom(findChild<Zoom *>()->percent());
    StepPanel *panel = widgetsOf(page).panel;
    dialog->setOnSaved([panel](const QString &path) {
#if defined(Q_OS_WASM)
        // The browser puts a download where it puts downloads: only its name is known here.
        // Printing downloads the PDF too: the browser's PDF viewer prints it.
        QString note = QString::fromUtf8("Der Browser lädt das Arbeitsblatt als „%1“ herunter oder "
                                         "fragt, wohin er es speichern soll.")
                           .arg(path);
        if (path.endsWith(QStringLiteral(".pdf")))
            note += QString::fromUtf8(" Drucken kann man es dann mit einem PDF-Betrachter.");
        panel->tell(note);
#else
        const QFileInfo file(path);
        panel->tell(qtext(texts::savedNote)
                        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
#endif
    });
    dialog->open();
}

namespace
{

// Shows a window of the program's own beside the main window.
void showWindow(QWidget *window)
{
#if defined(Q_OS_WASM)
    window->showNormal(); // show() would have the browser's Qt fill the page with it
#else
    window->show();
#endif
}

} // namespace

OwnVersionWindow *TForm1::showOwnVersion(const tavelin::pages::Page &page)
{
    OwnVersionWindow *&window = ownVersions_[&page];
    if (!window) {
        const auto fieldTexts = [this, &page] {
            std::vector<std::string> texts;
            for (const auto &[field, edit] : widgetsOf(page).fields)
                texts.push_back(edit->text().toStdString());
            return texts;
        };
        window = new OwnVersionWindow(page, fieldTexts,
                                      zoom::baseFont(widgetsOf(page).registerListing), this);
        window->followZoom(zoom_->percent());
        connect(zoom_, &Zoom::zoomed, window, &OwnVersionWindow::followZoom);
        teaching_->explainOwnLines(window->editor());
        connect(window, &OwnVersionWindow::handbookWanted, this, &TForm1::showHandbook);
    }
    showWindow(window);
    window->raise();
    window->activateWindow();
    return window;
}

void TForm1::showHandbook()
{
    if (!handbook_) {
        handbook_ = new HandbookWindow(this);
        handbook_->followZoom(zoom_->percent());
        connect(zoom_, &Zoom::zoomed, handbook_, &HandbookWindow::followZoom);
    }
    showWindow(handbook_);
    handbook_->raise();
    handbook_->activateWindow();
}

// The application-wide event filters, in one place. Qt asks the filter installed last first:
// the drain must see input before the zoom does, so that a Ctrl+wheel given while a long run
// blocked the window is dropped with the rest of that input instead of zooming.
void TForm1::installApplicationFilters(Zoom *zoom, InputDrain *drain)
{
#if defined(Q_OS_WASM)
    qApp->installEventFilter(new DialogFocus(this)); // sees a window close; changes no event
    qApp->installEventFilter(new WindowPlace(this)); // places a window as it shows
#endif
    qApp->installEventFilter(zoom);
    qApp->installEventFilter(drain);
}

// Every key of the key map, bound to what it does. The keys that fields, boxes and Start
// buttons take themselves (F1, Enter) are theirs from the same map.
void TForm1::addKeys(Zoom *zoom)
{
    const auto onKey = [this](const QKeySequence &key, auto action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };

    PageControl *pages = ui->PageControl1;
    for (int page = 0; page < pages->count(); ++page)
        onKey(keymap::showPage(page), [pages, page] { pages->setCurrentIndex(page); });
    const auto turn = [pages](int by) {
        pages->setCurrentIndex((pages->currentIndex() + by + pages->count()) % pages->count());
    };
    onKey(keymap::nextPage(), [turn] { turn(1); });
    onKey(keymap::previousPage(), [turn] { turn(-1); });

    for (const QKeySequence &key : keymap::zoomIn())
        onKey(key, [zoom] { zoom->zoomIn(); });
    onKey(keymap::zoomOut(), [zoom] { zoom->zoomOut(); });
    onKey(keymap::zoomReset(), [zoom] { zoom->zoomReset(); });
    for (const QKeySequence &key : keymap::zoomToFit())
        onKey(key, [zoom] { zoom->zoomToFit(); });
    onKey(keymap::handbook(), [this] { showHandbook(); });

    // Stepping, and the worksheet, on the page in view.
    const auto inView = [this, pages]() -> const PageWidgets * {
        for (const PageWidgets &widgets : widgets_) {
            if (widgets.panel->parentWidget() == pages->page(pages->currentIndex()))
                return &widgets;
        }
        return nullptr;
    };
    onKey(keymap::stepForward(), [inView] {
        if (const PageWidgets *shown = inView())
            shown->panel->forward();
    });
    onKey(keymap::stepBack(), [inView] {
        if (const PageWidgets *shown = inView())
            shown->panel->back();
    });
    onKey(keymap::stepToEnd(), [inView] {
        if (const PageWidgets *shown = inView())
            shown->panel->toEnd();
    });
    onKey(keymap::worksheet(), [this, inView] {
        if (const PageWidgets *shown = inView())
            openWorksheet(*shown->page);
    });

    // Enter on a focused Start button, or in a field, starts its page.
    for (const PageWidgets &widgets : widgets_) {
        clickOnEnter(widgets.start);
        for (const auto &[field, edit] : widgets.fields)
            connect(edit, &QLineEdit::returnPressed, widgets.start, &QPushButton::click);
    }
}

// A link, done as a pupil would do it: the page shown, the texts typed into its fields, Start
// pressed, the own version opened; and the link to a page as it stands.

void TForm1::openLink(std::string_view query)
{
    const tavelin::pageLink::Request request =
        tavelin::pageLink::read(query, tavelin::pageLink::fieldCounts());
    OwnVersionWindow *ownVersion = nullptr;
    if (request.page != 0) {
        const tavelin::pages::Page &page = tavelin::pages::all()[std::size_t(request.page - 1)];
        const PageWidgets &widgets = widgetsOf(page);
        PageControl *pages = ui->PageControl1;
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->page(index) == widgets.panel->parentWidget())
                pages->setCurrentIndex(index);
        }
        for (std::size_t i = 0; i < request.fields.size(); ++i) {
            if (const auto &text = request.fields[i])
                widgets.fields[i].second->setText(QString::fromStdString(*text));
        }
        widgets.start->click();
        if (request.ownVersion) {
            ownVersion = showOwnVersion(page);
            ownVersion->takeText(QString::fromStdString(*request.ownVersion));
        }
    }
    if (request.notes.empty())
        return;
    QStringList notes;
    for (const std::string &note : request.notes)
        notes << QString::fromStdString(note);
    const QString told = notes.join(QLatin1Char(' '));
    const PageControl *pages = ui->PageControl1;
    for (const PageWidgets &widgets : widgets_) {
        if (widgets.panel->parentWidget() == pages->page(pages->currentIndex()))
            widgets.panel->tell(told);
    }
    // The own version's window is in front of the page: it tells them too.
    if (ownVersion)
        ownVersion->tell(told);
}

std::string TForm1::linkTo(const tavelin::pages::Page &page, std::string_view base) const
{
    std::vector<std::string> texts;
    for (const auto &[field, edit] : widgetsOf(page).fields)
        texts.push_back(edit->text().toStdString());
    return tavelin::pageLink::make(base, page.number, texts);
}
