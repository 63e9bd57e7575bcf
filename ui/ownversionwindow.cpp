// The own-version window: its controls, the run off the window's thread, and showing a run.
#include "ownversionwindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>
#if defined(Q_OS_WASM)
#include <QPointer>

#include "browserturn.h"
#include "commandline/pagelink.h"
#include "weblink.h"
#endif

#include "clickonenter.h"
#include "errorbox.h"
#include "focusframe.h"
#include "keymap.h"
#include "listingeditor.h"
#include "ownversionfile.h"
#include "steppanel.h"
#include "teaching/pageteaching.h"
#include "worksheetfile.h"
#include "zoom.h"

namespace
{

namespace own = tavelin::ownVersion;

// The length is passed along because a string_view need not end in a zero byte.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString withKey(const QString &what, const QKeySequence &key)
{
    return QStringLiteral("%1 (%2)").arg(what, keymap::named(key));
}

// How far a run has got towards the step limit, in thousandths.
int perMille(std::uint64_t steps)
{
    // The limit is divided first, so a large step count is never multiplied and cannot overflow.
    // With a limit of 1,000,000, 250,000 steps give 250. The limit must be at least 1000, or the
    // divisor would be 0; counts past the limit stay at 1000.
    return int(std::min<std::uint64_t>(1000, steps / (tavelin::machine::defaultStepLimit / 1000)));
}

// A label the window writes to: wrapped, plain text, named for tests and screen readers.
QLabel *textLabel(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(accessibleName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Two filters, parted by ";;", shared by the dialogs for opening and saving.
const QString asmFiles = QString::fromUtf8("Assembler-Text (*.asm);;Alle Dateien (*)");

// The step panel's width at 100 %.
constexpr int panelWidth = 180;

// What the step panel says while it has no run of the text in the editor to step.
QString stepHint()
{
    return QString::fromUtf8("Erst Rechnen (%1), dann Schritte")
        .arg(keymap::calculate().toString(QKeySequence::NativeText));
}

} // namespace

// The order matters: both columns are built first, because the step panel is handed `editor_` and
// `calculate_`, and the editor is filled before its changes are listened to. The page is kept by
// reference, so it must outlive the window.
OwnVersionWindow::OwnVersionWindow(const tavelin::pages::Page &page, FieldTexts fieldTexts,
                                   const QFont &listingFont, QWidget *parent)
    : QWidget(parent, Qt::Window), page_(page), fieldTexts_(std::move(fieldTexts))
{
    setObjectName(QStringLiteral("OwnVersion%1").arg(page.number));
    setWindowTitle(
        QString::fromUtf8("Eigene Fassung – Seite %1: %2").arg(page.number).arg(text(page.title)));
    setAccessibleName(windowTitle());
    // Its own font, which the zoom scales; the window would otherwise take the application's.
    setFont(QApplication::font());

    auto *columns = new QHBoxLayout(this);
    columns->addWidget(buildEditorColumn(), 3);
    columns->addWidget(buildResultColumn(), 3);
    panel_ = new StepPanel(this);
    PageWidgets stepped; // the editor is the listing it steps; no field, no high-level box
    stepped.page = &page;
    stepped.registerListing = editor_;
    stepped.start = calculate_; // "Erst Rechnen drücken"
    panel_->setUp(stepped);
    // The page's own panel has the same names; this one's are told apart by "Own".
    panel_->setObjectName(QStringLiteral("OwnStepPanel"));
    // findChildren goes down through all levels, so nested controls get the prefix too; those
    // without a name are left without one.
    for (QWidget *child : panel_->findChildren<QWidget *>()) {
        if (!child->objectName().isEmpty())
            child->setObjectName(QStringLiteral("Own") + child->objectName());
    }
    panel_->setFixedWidth(panelWidth);
    columns->addWidget(panel_);

    editor_->setFont(listingFont);
    editor_->setPlainText(text(tavelin::listings::text(page.registerLevel())));
    // Read back from the editor rather than taken from the listing, so that unsaved() later
    // compares two texts that went through the same conversion, line ends included.
    savedText_ = editor_->toPlainText();
    // Connected only after the first fill, which therefore does not count as an edit.
    connect(editor_, &QPlainTextEdit::textChanged, this, &OwnVersionWindow::textEdited);
    // The fill above told nobody, so the suggestion buttons need this first call to get their
    // right state.
    updateSuggestions();
    addKeys();
    focusFrame_ = new FocusFrame(this, {});
    editor_->setFocus(); // the window opens ready for typing
    // At 200 %, with its frame, still on a screen of 1920 pixels' width.
    resize(940, 560);
}

// A run still going uses the page and posts to the progress bar from its own thread, so the window
// must wait for it before its children are destroyed. Asking it to stop first keeps the wait
// short. The thread is deleted here because the handler that otherwise does so belongs to the
// window and will not run any more.
OwnVersionWindow::~OwnVersionWindow()
{
    if (worker_) {
        stop_.request_stop();
        worker_->wait();
        delete worker_;
    }
}

QPushButton *OwnVersionWindow::addButton(const QString &name, const QString &label,
                                         const QString &toolTip)
{
    // The window is the parent at first; the layout that takes the button in moves it to the
    // column or box it belongs to.
    auto *button = new QPushButton(label, this);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAccessibleName(label);
    button->setAccessibleDescription(toolTip);
    button->setAutoDefault(false);
    clickOnEnter(button);
    return button;
}

// Builds the left column and sets the members for its buttons, progress bar, editor and error
// line. The constructor relies on `editor_` and `calculate_` being set when this returns.
QWidget *OwnVersionWindow::buildEditorColumn()
{
    auto *column = new QWidget(this);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QHBoxLayout;
    calculate_ = addButton(QStringLiteral("OwnCalculate"), QStringLiteral("Rechnen"),
                           withKey(QString::fromUtf8("Die eigene Fassung mit den Zahlen der Seite "
                                                     "ausführen"),
                                   keymap::calculate()));
    cancel_ = addButton(QStringLiteral("OwnCancel"), QStringLiteral("Abbrechen"),
                        QString::fromUtf8("Die laufende Rechnung abbrechen; alles bleibt wie "
                                          "vorher"));
    // Enabled by setRunning() only while there is a run to cancel.
    cancel_->setEnabled(false);
    reset_ = addButton(QStringLiteral("OwnReset"), QString::fromUtf8("Zurücksetzen"),
                       QString::fromUtf8("Wieder die Assembler-Liste der Seite (rückgängig mit "
                                         "Strg+Z)"));
    open_ = addButton(QStringLiteral("OwnOpen"), QString::fromUtf8("Öffnen …"),
                      QString::fromUtf8("Eine eigene Fassung aus einer .asm-Datei laden"));
    save_ = addButton(QStringLiteral("OwnSave"), QString::fromUtf8("Speichern …"),
                      QString::fromUtf8("Die eigene Fassung als .asm-Datei speichern"));
    for (QPushButton *button : {calculate_, cancel_, reset_, open_, save_})
        buttons->addWidget(button);
#if defined(Q_OS_WASM)
    QPushButton *link =
        addButton(QStringLiteral("OwnLink"), QStringLiteral("Link kopieren"),
                  QString::fromUtf8("Einen Link kopieren, der diese Seite mit den "
                                    "Zahlen in ihren Eingabefeldern öffnet, Start drückt "
                                    "und diese eigene Fassung zeigt, ohne „Rechnen“ zu "
                                    "drücken"));
    buttons->addWidget(link);
    connect(link, &QPushButton::clicked, this, &OwnVersionWindow::copyLink);
#endif
    rows->addLayout(buttons);
    connect(calculate_, &QPushButton::clicked, this, &OwnVersionWindow::calculate);
    connect(cancel_, &QPushButton::clicked, this, &OwnVersionWindow::cancel);
    connect(reset_, &QPushButton::clicked, this, &OwnVersionWindow::reset);
    connect(open_, &QPushButton::clicked, this, &OwnVersionWindow::openChosenFile);
    connect(save_, &QPushButton::clicked, this, &OwnVersionWindow::saveChosenFile);

    progress_ = new QProgressBar(column);
    progress_->setObjectName(QStringLiteral("OwnProgress"));
    progress_->setAccessibleName(QStringLiteral("Fortschritt der Rechnung"));
    // The same scale as perMille() returns.
    progress_->setRange(0, 1000);
    progress_->setVisible(false);
    rows->addWidget(progress_);

    auto *caption = new QLabel(QString::fromUtf8("&Eigene Fassung:"), column);
    editor_ = new ListingEditor(column);
    editor_->setObjectName(QStringLiteral("OwnEditor"));
    editor_->setAccessibleName(QString::fromUtf8("Eigene Fassung der Assembler-Liste"));
    editor_->setAccessibleDescription(QString::fromUtf8(
        "Läuft nur auf dem Modell des Prozessors, nie auf dem Prozessor selbst."));
    // The "&" in the caption's text works only with a buddy: its shortcut then puts the focus into
    // the editor.
    caption->setBuddy(editor_);
    rows->addWidget(caption);
    rows->addWidget(editor_, 1);

    error_ = textLabel(column, "OwnError", QStringLiteral("Fehlerzeile"));
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(error_);
    return column;
}

// Builds the right column: the numbers used, the table, the notes, the suggestions and the foot
// with its two buttons. The table starts without rows; showResults() sets their number.
QWidget *OwnVersionWindow::buildResultColumn()
{
    auto *column = new QWidget(this);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);

    numbers_ = textLabel(column, "OwnNumbers", QString::fromUtf8("Verwendete Zahlen"));
    numbers_->setText(QString::fromUtf8("Noch nicht gerechnet."));
    rows->addWidget(numbers_);

    results_ = new QTableWidget(0, 4, column);
    results_->setObjectName(QStringLiteral("OwnResults"));
    results_->setAccessibleName(QString::fromUtf8("Ergebnisse der eigenen Fassung und der "
                                                  "Pascal-Spalte"));
    results_->setHorizontalHeaderLabels({QStringLiteral("Ergebnis"),
                                         QStringLiteral("Eigene Fassung"), QStringLiteral("Pascal"),
                                         QStringLiteral("Vergleich")});
    results_->verticalHeader()->setVisible(false);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setTabKeyNavigation(false); // Tab leaves the table for the next control
    results_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rows->addWidget(results_, 1);

    notes_ =
        textLabel(column, "OwnNotes", QString::fromUtf8("Warum nicht alles gleich werden kann"));
    rows->addWidget(notes_);

    auto *box = new QGroupBox(QString::fromUtf8("Vorschläge"), column);
    auto *boxRows = new QVBoxLayout(box);
    int number = 0;
    for (const tavelin::teaching::Repair &repair : tavelin::teaching::about(page_).repairs()) {
        QPushButton *button = addButton(QStringLiteral("OwnSuggestion%1").arg(++number),
                                        text(repair.title), text(repair.explanation));
        boxRows->addWidget(button);
        // The list and the button's lambda refer to the repair where the page's teaching keeps it,
        // not to a copy, so that the repairs must stay in place as long as the window lives.
        suggestions_.emplace_back(&repair, button);
        connect(button, &QPushButton::clicked, this, [this, &repair] { applySuggestion(repair); });
    }
    suggestionNote_ =
        textLabel(box, "OwnSuggestionNote", QString::fromUtf8("Was der Vorschlag ändert"));
    boxRows->addWidget(suggestionNote_);
    rows->addWidget(box);

    // The tool tip names only the first of the closing keys; addKeys() binds all of them.
    close_ = addButton(
        QStringLiteral("OwnClose"), QString::fromUtf8("Schließen"),
        withKey(QString::fromUtf8("Das Fenster schließen"), keymap::closeWindow().constFirst()));
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto *handbook = addButton(
        QStringLiteral("OwnHandbook"), QString::fromUtf8("Handbuch …"),
        withKey(QString::fromUtf8("Das Handbuch für Lehrkräfte öffnen"), keymap::handbook()));
    connect(handbook, &QPushButton::clicked, this, &OwnVersionWindow::handbookWanted);
    auto *foot = new QHBoxLayout;
    foot->addWidget(handbook);
    foot->addStretch(1);
    foot->addWidget(close_);
    rows->addLayout(foot);
    return column;
}

// The shortcuts belong to the window and work wherever the focus is inside it. They call the
// methods directly and not the buttons, so a disabled button does not hold a key back: calculate()
// has to check for itself whether a run is going.
void OwnVersionWindow::addKeys()
{
    const auto onKey = [this](const QKeySequence &key, auto action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };
    onKey(keymap::calculate(), [this] { calculate(); });
    onKey(keymap::stepForward(), [this] { panel_->forward(); });
    onKey(keymap::stepBack(), [this] { panel_->back(); });
    onKey(keymap::stepToEnd(), [this] { panel_->toEnd(); });
    for (const QKeySequence &key : keymap::zoomIn())
        onKey(key, [this] {
            // There is no zoom until the window is first shown; the three zoom keys check for
            // that.
            if (zoom_)
                zoom_->zoomIn();
        });
    onKey(keymap::zoomOut(), [this] {
        if (zoom_)
            zoom_->zoomOut();
    });
    onKey(keymap::zoomReset(), [this] {
        if (zoom_)
            zoom_->zoomReset();
    });
    for (const QKeySequence &key : keymap::closeWindow())
        onKey(key, [this] { close(); });
    onKey(keymap::handbook(), [this] { emit handbookWanted(); });
}

void OwnVersionWindow::followZoom(int percent)
{
    // Remembered even when there is no zoom yet: showEvent() then applies the last value given
    // before the window was shown.
    zoomPercent_ = percent;
    if (zoom_)
        zoom_->zoomTo(percent, screen()->availableGeometry());
}

void OwnVersionWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The event comes again each time the window is reopened. A second pass would make another
    // Zoom and connect everything twice.
    if (zoom_)
        return;
    zoom_ = new Zoom(this, pos());
    connect(zoom_, &Zoom::zoomed, focusFrame_, &FocusFrame::setZoom);
    // The panel keeps its width beside the columns that the layout shares out.
    connect(zoom_, &Zoom::zoomed, panel_, [panel = panel_](int percent) {
        // Scaled from the width at 100 % and not from the present one, so rounding does not add up
        // over many zoom steps.
        panel->setFixedWidth(zoom::scaled(panelWidth, percent));
    });
    // Comes after the connections, so that the focus frame and the panel hear of this first zoom
    // as well.
    followZoom(zoomPercent_);
}

bool OwnVersionWindow::unsaved() const
{
    // Compares the texts themselves instead of noting that something was typed: an edit taken back
    // by hand or by undo needs no saving.
    return editor_->toPlainText() != savedText_;
}

// Closing only hides the window: the text is still there when it is opened again, until the
// program ends. A text not saved is asked about all the same.
void OwnVersionWindow::closeEvent(QCloseEvent *event)
{
    // Closing does not stop a run; it goes on behind the hidden window, and its results are there
    // when the window is shown again.
    if (unsaved()) {
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        QString::fromUtf8("Die eigene Fassung ist nicht gespeichert. Das Fenster "
                                          "trotzdem schließen?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setInformativeText(QString::fromUtf8(
            "Der Text bleibt erhalten, bis das Programm endet; „Speichern …“ legt ihn in einer "
            ".asm-Datei ab."));
        box.button(QMessageBox::Yes)->setText(QString::fromUtf8("Schließen"));
        box.button(QMessageBox::No)->setText(QString::fromUtf8("Offen lassen"));
        box.setDefaultButton(QMessageBox::No);
        box.setFont(font()); // the window's, at its zoom
        // Anything but a clear yes keeps the window open, including Escape, which stands for
        // "Offen lassen" here.
        if (box.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

// One step for the editor's undo, as typing would be.
void OwnVersionWindow::replaceText(const QString &replacement)
{
    // Goes through a cursor because setPlainText() would empty the undo history. The edit block
    // joins removing the old text and inserting the new one into a single undo step. The change
    // reaches textEdited(), which also takes the old run off the step panel.
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(replacement);
    cursor.endEditBlock();
    // The marks belonged to the text just replaced. Callers that want new marks must set them
    // after this method, as applySuggestion() does.
    editor_->clearMarks();
}

void OwnVersionWindow::tell(const QString &note)
{
    panel_->tell(note);
}

void OwnVersionWindow::takeText(const QString &text)
{
    // `savedText_` stays as it is, so a text taken over from a link is asked about on closing
    // unless it equals the one last saved.
    replaceText(text);
    suggestionNote_->clear();
}

void OwnVersionWindow::reset()
{
    // `savedText_` is not touched here either: after a file was opened, going back to the page's
    // listing counts as a change to that file's text.
    replaceText(text(tavelin::listings::text(page_.registerLevel())));
    suggestionNote_->clear();
}

// A run belongs to the text it ran: once the text changes, the panel has nothing to step.
void OwnVersionWindow::textEdited()
{
    // The table, the notes and the error text are left alone and show the last run until the next
    // one.
    updateSuggestions();
    panel_->stop(stepHint());
}

// Tries each repair on the present text, without changing it, and enables the buttons whose repair
// would apply. During a run all are off: the editor is then read-only, but that stops only typing,
// not a replacement made by the program.
void OwnVersionWindow::updateSuggestions()
{
    const std::string current = editor_->toPlainText().toStdString();
    for (const auto &[repair, button] : suggestions_)
        button->setEnabled(!running() && tavelin::teaching::apply(*repair, current).has_value());
}

void OwnVersionWindow::applySuggestion(const tavelin::teaching::Repair &repair)
{
    // Applied afresh to the text as it stands now; updateSuggestions() keeps only whether a repair
    // fits, not its result.
    const auto repaired = tavelin::teaching::apply(repair, editor_->toPlainText().toStdString());
    if (!repaired)
        return;
    replaceText(QString::fromStdString(repaired->text));
    // Must follow replaceText(), which clears all marks.
    editor_->markChanged(repaired->changedLines);
    suggestionNote_->setText(text(repair.explanation) +
                             QString::fromUtf8(" Die geänderten Zeilen sind mit „+“ markiert; "
                                               "Strg+Z nimmt die Änderung zurück."));
}

// Switches the controls between running and idle. Callers must first have set or cleared `worker_`
// or `runningHere_`, because updateSuggestions() asks running() and not `on`.
void OwnVersionWindow::setRunning(bool on)
{
    progress_->setValue(0);
    // "%p" is the bar's own placeholder for the percentage; the first progress report replaces
    // this format with the number of steps.
    progress_->setFormat(QStringLiteral("%p %"));
    progress_->setVisible(on);
    cancel_->setEnabled(on);
    // `save_` is missing on purpose of the list's use: saving only reads the text and can go on
    // during a run.
    for (QPushButton *button : {calculate_, reset_, open_})
        button->setEnabled(!on);
    // The text must stay the one being run, so that the results, the error line and the stepping
    // fit what the editor shows.
    editor_->setReadOnly(on);
    updateSuggestions();
    // The button that started the run has just been disabled and can no longer hold the focus;
    // from here the keyboard can cancel at once.
    if (on)
        cancel_->setFocus();
}

// Reads the text and the fields on the window's thread, then runs on those copies, so the run
// touches no widget. Both ways of running end in finished().
void OwnVersionWindow::calculate()
{
    // The key for calculating gets here even while the button is disabled.
    if (running())
        return;
    const std::string listing = editor_->toPlainText().toStdString();
    const std::vector<tavelin::Integer> numbers = own::typedNumbers(page_, fieldTexts_());
    // A stop source that was asked to stop stays so for good; reusing it after a cancel would end
    // the next run at once.
    stop_ = std::stop_source();
    tavelin::machine::RunOptions options;
    options.stop = stop_.get_token();
    // Called on the thread of the run, which must not touch widgets. The queued call hands the
    // step count to the bar's thread, and is dropped if the bar is gone by then.
    options.progress = [bar = progress_](std::uint64_t steps) {
        QMetaObject::invokeMethod(
            bar,
            [bar, steps] {
                bar->setValue(perMille(steps));
                bar->setFormat(QString::fromUtf8("%1 Schritte").arg(steps));
            },
            Qt::QueuedConnection);
    };
#if defined(Q_OS_WASM) && !QT_CONFIG(thread)
    // The browser's Qt has no threads: the run goes on the window's own, and at its reports of
    // progress gives the browser its turn, so that the page is drawn, the bar moves and
    // "Abbrechen" is heard.
    options.progress = [show = options.progress](std::uint64_t steps) {
        show(steps);
        browserTurn::give();
    };
    // While the browser has its turn, events are handled and the window may be destroyed. This
    // pointer then becomes null, and no member may be touched after the run.
    const QPointer<OwnVersionWindow> self(this);
    // Set before setRunning(), which relies on running(), and so that a second calculate()
    // arriving during a browser turn returns at once.
    runningHere_ = true;
    setRunning(true);
    const own::Outcome outcome = own::run(page_, listing, numbers, options);
    if (!self)
        return;
    // Cleared before finished(), or the suggestion buttons would stay disabled.
    runningHere_ = false;
    finished(outcome);
    return;
#endif
    // Shared by the two lambdas below, both of which outlive this call. The worker writes it, and
    // the window reads it only after the thread has finished, so it needs no lock.
    auto run = std::make_shared<own::Outcome>();
    // The listing, numbers and options are copied into the thread. The page is captured as a
    // reference to the page itself, not through the window.
    worker_ = QThread::create([run, listing, numbers, options, &page = page_] {
        *run = own::run(page, listing, numbers, options);
    });
    // With the window as context this runs on the window's thread. `worker_` must be null before
    // finished() is called, since running() goes by it. Connected before the start, so that even a
    // very short run is not missed.
    connect(worker_, &QThread::finished, this, [this, run] {
        worker_->deleteLater();
        worker_ = nullptr;
        finished(*run);
    });
    // `worker_` is already set, so the suggestions see a run and are disabled.
    setRunning(true);
    worker_->start();
}

void OwnVersionWindow::cancel()
{
    // Only a request: the controls change when the run has ended and finished() is called. Without
    // a run it has no effect on the next one, which gets a new stop source.
    stop_.request_stop();
}

void OwnVersionWindow::finished(const own::Outcome &run)
{
    // Asked before setRunning(false), which disables the cancel button and so takes the focus from
    // it. The focus moves back only if the learner has not put it elsewhere meanwhile.
    const bool hadFocus = cancel_->hasFocus();
    setRunning(false);
    if (hadFocus)
        calculate_->setFocus();
    if (!run.cancelled) // a cancel leaves the window as it was before
        showResults(run);
}

void OwnVersionWindow::showResults(const own::Outcome &run)
{
    QString numbers = QString::fromUtf8("Gerechnet mit %1, wie die Seite ihre Felder liest.")
                          .arg(text(own::numbersText(page_, run.numbers)));
    // Any other status adds no sentence; only the numbers used are named.
    switch (run.status()) {
    case own::Status::Agree:
        numbers += QString::fromUtf8(" Alle Ergebnisse sind gleich.");
        break;
    case own::Status::Differ:
        numbers += QString::fromUtf8(" Nicht alle Ergebnisse sind gleich.");
        break;
    default:
        break;
    }
    numbers_->setText(numbers);

    // Fewer results than last time drop the surplus rows; none at all empties the table.
    results_->setRowCount(int(run.results.size()));
    QStringList notes;
    for (int row = 0; row < int(run.results.size()); ++row) {
        const own::Result &result = run.results[std::size_t(row)];
        // The own version may have left a result without a value, which shows as "?"; the
        // high-level value is always there.
        const QString cells[] = {text(result.name),
                                 result.own ? QString::number(*result.own) : QStringLiteral("?"),
                                 QString::number(result.highLevel), text(result.verdict)};
        // The table owns its items and deletes the one that was in the cell before.
        for (int column = 0; column < 4; ++column)
            results_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    for (const std::string &note : own::allNotes(run))
        notes << text(note);
    notes_->setText(notes.join(QStringLiteral("\n")));

    QStringList errors;
    for (const tavelin::assembler::Error &error : run.errors)
        errors << text(own::errorText(error));
    error_->setText(errors.join(QStringLiteral("\n")));
    editor_->markError(run.errors.empty() ? -1 : run.errors.front().line - 1);
    // Without a program there is nothing to step, so the panel goes back to its hint.
    if (run.program)
        panel_->begin(*run.program);
    else
        panel_->stop(stepHint());
}

bool OwnVersionWindow::openFile(const QString &path)
{
    return openListing(readListingFile(path));
}

// The common end of opening by path and of the browser's file picker. A refused file leaves the
// text, its marks and `savedText_` untouched.
bool OwnVersionWindow::openListing(const ListingFile &file)
{
    if (!file.error.isEmpty()) {
        showErrorBox(this, file.error.toStdString());
        return false;
    }
    replaceText(file.text);
    // Set after the replacement, as the editor now holds it. Undoing the opening brings the former
    // text back, which then counts as not saved.
    savedText_ = editor_->toPlainText();
    suggestionNote_->clear();
    return true;
}

bool OwnVersionWindow::saveFile(const QString &path)
{
    const QString problem = saveWorksheetFile(path, editor_->toPlainText().toUtf8());
    if (!problem.isEmpty()) {
        showErrorBox(this, problem.toStdString());
        return false;
    }
    // Only after a successful write, so that closing still asks after a failed one.
    savedText_ = editor_->toPlainText();
    return true;
}

void OwnVersionWindow::openChosenFile()
{
#if defined(Q_OS_WASM)
    // The browser's own file picker: the program is handed the chosen file's content, later,
    // from the event loop, and never its path.
    const QPointer<OwnVersionWindow> self(this);
    QFileDialog::getOpenFileContent(asmFiles, [self](const QString &name, const QByteArray &bytes) {
        // An empty name means that no file was chosen. The window may have gone while the picker
        // was open, hence the guarded pointer.
        if (self && !name.isEmpty())
            self->openListing(listingFromBytes(name, bytes));
    });
#else
    const QString path = QFileDialog::getOpenFileName(
        this, QString::fromUtf8("Eigene Fassung öffnen"), QString(), asmFiles);
    if (!path.isEmpty())
        openFile(path);
#endif
}

void OwnVersionWindow::saveChosenFile()
{
#if defined(Q_OS_WASM)
    // A download, which the browser puts where it puts downloads, or asks where.
    QFileDialog::saveFileContent(editor_->toPlainText().toUtf8(),
                                 QStringLiteral("eigene-fassung-seite-%1.asm").arg(page_.number));
    // The browser does not report how the download ended, so the text counts as saved once it is
    // handed over.
    savedText_ = editor_->toPlainText();
#else
    QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("Eigene Fassung speichern"),
                                                QString(), asmFiles);
    // Empty when the dialog was cancelled.
    if (path.isEmpty())
        return;
    // "fassung" becomes "fassung.asm", while "fassung.txt" keeps the ending the learner chose.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".asm");
    saveFile(path);
#endif
}

#if defined(Q_OS_WASM)
void OwnVersionWindow::copyLink()
{
    // The fields' texts go into the link as they were typed, not as the numbers read from them.
    // The step panel shows what the copying reports.
    const std::vector<std::string> texts = fieldTexts_();
    panel_->tell(weblink::copy(tavelin::pageLink::make(weblink::pageAddress(), page_.number, texts,
                                                       editor_->toPlainText().toStdString())));
}
#endif
