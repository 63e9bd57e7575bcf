// The step panel's rows, and showing a position of the session.
#include "steppanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "clickonenter.h"
#include "linemarks.h"
#include "teaching/facts.h"
#include "teaching/panelstate.h"
#include "teaching/teaching.h"

namespace
{

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// What a screen reader calls each row.
QString accessibleNameOf(const std::string &key)
{
    for (const auto flag : {tavelin::machine::Flag::CF, tavelin::machine::Flag::ZF,
                            tavelin::machine::Flag::SF, tavelin::machine::Flag::OF}) {
        if (key == tavelin::teaching::facts::flagAbbreviation(flag))
            return text(tavelin::teaching::facts::flagName(flag));
    }
    if (key == "EDI")
        return QString::fromUtf8(
            "Register EDI, eine Adresse, gezeigt als x plus oder minus Abstand in Byte");
    if (key == "Element")
        return QStringLiteral("Element von Array x, das der Speicherbefehl schreibt");
    return "Register " + text(key);
}

// The panel's text, the values' too, is no smaller than 13 pixels at 100 %: readable beside the
// listings' 15 and from the back of a room. Liberation Sans has Arial's measures.
constexpr int textPixels = 13;

// A fixed-width face for the values, so that their digits stand in columns; bold where the last
// step changed them. Only the face and the weight: the size comes from the panel, which the zoom
// scales.
void setValueFont(QLabel *label, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setBold(bold);
    label->setFont(font);
}

// The panel's measures at 100 %, in pixels.
constexpr int rowSpacing = 4;
constexpr int buttonSpacing = 2;
constexpr int columnSpacing = 6;
// Room around the note for the focus ring (2 pixels and a line of the box's colour), so that the
// ring never covers its text when the note scrolls and takes the focus.
constexpr int noteMargin = 3;

} // namespace

// How a screen reader sees a panel: as any other widget, but one whose rows are made when it is
// read, so that a reader that walks into a page not yet shown finds the panel whole.
class StepPanelAccessible : public QAccessibleWidget
{
public:
    explicit StepPanelAccessible(StepPanel *panel) : QAccessibleWidget(panel) {}

    int childCount() const override
    {
        makeRows();
        return QAccessibleWidget::childCount();
    }
    QAccessibleInterface *child(int index) const override
    {
        makeRows();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        makeRows();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        makeRows();
        return QAccessibleWidget::childAt(x, y);
    }

    static QAccessibleInterface *of(const QString &, QObject *object)
    {
        auto *panel = dynamic_cast<StepPanel *>(object);
        return panel ? new StepPanelAccessible(panel) : nullptr;
    }

private:
    void makeRows() const { static_cast<StepPanel *>(widget())->build(); }
};

StepPanel::StepPanel(QWidget *parent) : QWidget(parent)
{
    static const bool readable = (QAccessible::installFactory(&StepPanelAccessible::of), true);
    (void)readable;
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(textPixels);
    setFont(font);
}

void StepPanel::setUp(const PageWidgets &widgets)
{
    setUpWhenShown(widgets);
    build();
}

void StepPanel::setUpWhenShown(const PageWidgets &widgets)
{
    const tavelin::pages::Page &page = *widgets.page;
    page_ = &page;
    highLevelListing_ = widgets.highLevelListing;
    registerListing_ = widgets.registerListing;
    startButton_ = widgets.start;
    for (const auto &[field, edit] : widgets.fields) {
        fields_ << edit;
        connect(edit, &QLineEdit::textChanged, this, &StepPanel::fieldsEdited);
    }
    setAccessibleName(QStringLiteral("Einzelschritt-Anzeige, Seite %1").arg(page.number));
    setAccessibleDescription(
        QString::fromUtf8("Nach einem Klick auf Start führt sie die Assembler-Befehle einzeln aus "
                          "und zeigt nach jedem Befehl die Register und Flags."));
}

// The rows, made once. Made while the panel shows (from its show event), they are shown here:
// Qt shows a widget's children with it only when they were there before it showed.
void StepPanel::build()
{
    if (isBuilt() || !page_)
        return;
    auto *rows = new QVBoxLayout(this);
    rows_ = rows;
    rows->setContentsMargins(0, 0, 0, 0);
    addButtons(rows);
    addCounter(rows); // below the buttons, so that they stay in place when it takes two lines
    addState(rows);
    addRegisterRows(rows);
    addFlagGrid(rows);
    addNote(rows);
    for (const Action &action : actionsToMake_)
        makeAction(action);
    actionsToMake_.clear();
    applyScale();
    if (isVisible()) {
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
        rows->activate();
    }
}

void StepPanel::showEvent(QShowEvent *event)
{
    build();
    QWidget::showEvent(event);
}

void StepPanel::setScale(double factor)
{
    scale_ = factor;
    if (isBuilt())
        applyScale();
}

void StepPanel::applyScale()
{
    const auto scaled = [this](int pixels) { return qRound(pixels * scale_); };
    rows_->setSpacing(scaled(rowSpacing));
    buttonRow_->setSpacing(scaled(buttonSpacing));
    flagGrid_->setHorizontalSpacing(scaled(columnSpacing));
    state_->setMargin(scaled(2));
    const int margin = scaled(noteMargin);
    note_->setContentsMargins(margin, margin, margin, margin);
    fitNote();
}

void StepPanel::showNote(const QString &note)
{
    build();
    if (noteText_ != note)
        noteArea_->verticalScrollBar()->setValue(0);
    noteText_ = note;
    fitNote();
}

// The note's formulas are held together by no-break spaces, so that a line never ends inside
// one; the label then starts a formula on a line of its own. One that is wider than the panel
// even so (a long product at a large zoom) would be cut off at the right: it breaks at its own
// spaces instead.
void StepPanel::fitNote()
{
    if (!note_)
        return;
    const QMargins margins = note_->contentsMargins();
    const int room = noteArea_->viewport()->width() - margins.left() - margins.right();
    const QFontMetrics metrics(note_->font());
    static const QRegularExpression word(QStringLiteral("[^ \n]+"));
    QString fitted = noteText_;
    for (auto words = word.globalMatch(noteText_); words.hasNext();) {
        const QRegularExpressionMatch match = words.next();
        if (match.captured().contains(QChar::Nbsp) &&
            metrics.horizontalAdvance(match.captured()) > room)
            fitted.replace(match.capturedStart(), match.capturedLength(),
                           QString(match.captured()).replace(QChar::Nbsp, QLatin1Char(' ')));
    }
    if (note_->text() != fitted)
        note_->setText(fitted);
}

bool StepPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == noteArea_->viewport() && event->type() == QEvent::Resize) ||
        (watched == note_ && event->type() == QEvent::FontChange))
        fitNote();
    return QWidget::eventFilter(watched, event);
}

void StepPanel::addButtons(QBoxLayout *rows)
{
    const int page = page_->number;
    auto *buttons = new QHBoxLayout;
    buttonRow_ = buttons;
    back_ = addButton(QStringLiteral("StepBack%1").arg(page), QString::fromUtf8("Zurück"),
                      QString::fromUtf8("Einen Befehl zurück (Umschalt+F10)"),
                      QString::fromUtf8("Einen Schritt zurück"));
    forward_ = addButton(QStringLiteral("StepForward%1").arg(page), QStringLiteral("Schritt"),
                         QString::fromUtf8("Den markierten Befehl ausführen (F10)"),
                         QString::fromUtf8("Einen Schritt vorwärts"));
    toEnd_ = addButton(QStringLiteral("StepToEnd%1").arg(page), QStringLiteral("Ende"),
                       QString::fromUtf8("Alle übrigen Befehle ausführen (Strg+F10)"),
                       QString::fromUtf8("Bis zum Ende ausführen"));
    for (QPushButton *button : {back_, forward_, toEnd_}) {
        buttons->addWidget(button);
        button->setEnabled(false); // until the first click
    }
    rows->addLayout(buttons);
    connect(back_, &QPushButton::clicked, this, &StepPanel::back);
    connect(forward_, &QPushButton::clicked, this, &StepPanel::forward);
    connect(toEnd_, &QPushButton::clicked, this, &StepPanel::toEnd);
}

void StepPanel::addCounter(QBoxLayout *rows)
{
    // Before the first run: the button that starts one ("Start" on a page).
    QString start =
        startButton_ ? startButton_->text().remove(QLatin1Char('&')) : QStringLiteral("Start");
    // "start" on page 2's button: the sentence names it as the others, with a capital.
    if (!start.isEmpty())
        start[0] = start[0].toUpper();
    counter_ = new QLabel(QString::fromUtf8("Erst %1 drücken").arg(start), this);
    counter_->setObjectName(QStringLiteral("StepCounter%1").arg(page_->number));
    counter_->setAccessibleName(counter_->text());
    counter_->setAccessibleDescription(QString::fromUtf8("Schrittzähler"));
    counter_->setWordWrap(true); // 2^32 passes take eleven digits twice
    rows->addWidget(counter_);
}

// What the panel has to say about itself: shown only when there is something.
void StepPanel::addState(QBoxLayout *rows)
{
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("StepState%1").arg(page_->number));
    state_->setWordWrap(true);
    state_->setTextFormat(Qt::PlainText);
    state_->setAccessibleName(QStringLiteral("Hinweis zur Anzeige"));
    state_->setFrameShape(QFrame::Box); // set apart from the values it speaks about
    state_->hide();
    rows->addWidget(state_);
}

// A row's value, named after the page and the row: "Value1_AX".
QLabel *StepPanel::addValueLabel(const tavelin::stepping::Value &row)
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("Value%1_%2").arg(page_->number).arg(text(row.key)));
    label->setAccessibleName(accessibleNameOf(row.key));
    showValue(label, row);
    return label;
}

// Each register's name, with its value under it across the panel's width, right-aligned so that
// the digits of all registers stand in columns: a 32-bit value with its hexadecimal pattern takes
// one line, and page 3's element written has room for its index.
void StepPanel::addRegisterRows(QBoxLayout *rows)
{
    auto *registers = new QVBoxLayout;
    registers->setSpacing(0);
    for (const tavelin::stepping::Value &value : tavelin::stepping::rowsOf(*page_)) {
        auto *caption = new QLabel(text(value.caption), this);
        QLabel *label = addValueLabel(value);
        label->setWordWrap(true); // where even the whole width is too narrow, as at 2^32 passes
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        caption->setBuddy(label);
        registers->addWidget(caption);
        registers->addWidget(label);
        values_ << label;
    }
    rows->addLayout(registers);
}

void StepPanel::addFlagGrid(QBoxLayout *rows)
{
    auto *flags = new QGridLayout;
    flagGrid_ = flags;
    flags->setVerticalSpacing(0);
    int column = 0;
    for (const tavelin::stepping::Value &flag : tavelin::stepping::flagRowsOf(*page_)) {
        auto *caption = new QLabel(text(flag.caption), this);
        QLabel *label = addValueLabel(flag);
        caption->setBuddy(label);
        flags->addWidget(caption, 0, column, Qt::AlignHCenter);
        flags->addWidget(label, 1, column, Qt::AlignHCenter);
        flags_ << label;
        ++column;
    }
    rows->addLayout(flags);
}

// The note takes the rest of the panel. It wraps, and scrolls where it is longer than the room
// left; then it is a stop of the Tab key too, so that the arrow keys scroll it.
void StepPanel::addNote(QBoxLayout *rows)
{
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("StepNote%1").arg(page_->number));
    note_->setAccessibleName(QStringLiteral("Hinweis zum Schritt"));
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_->setTextFormat(Qt::PlainText);

    noteArea_ = new QScrollArea(this);
    noteArea_->setObjectName(QStringLiteral("StepNoteArea%1").arg(page_->number));
    noteArea_->setAccessibleName(note_->accessibleName());
    noteArea_->viewport()->setAccessibleName(note_->accessibleName());
    noteArea_->verticalScrollBar()->setAccessibleName(QString::fromUtf8("Hinweis blättern"));
    noteArea_->setFrameShape(QFrame::NoFrame);
    noteArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteArea_->setWidgetResizable(true);
    noteArea_->setWidget(note_);
    noteArea_->viewport()->setAutoFillBackground(false);
    note_->setAutoFillBackground(false);
    noteArea_->setFocusPolicy(Qt::NoFocus);
    connect(noteArea_->verticalScrollBar(), &QScrollBar::rangeChanged, noteArea_,
            [this](int, int maximum) {
                noteArea_->setFocusPolicy(maximum > 0 ? Qt::StrongFocus : Qt::NoFocus);
            });
    rows->addWidget(noteArea_, 1);
    noteArea_->viewport()->installEventFilter(this);
    note_->installEventFilter(this);
}

QPushButton *StepPanel::addButton(const QString &name, const QString &label, const QString &toolTip,
                                  const QString &accessibleName)
{
    auto *button = new QPushButton(label, this);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAccessibleName(accessibleName);
    button->setAccessibleDescription(toolTip);
    button->setAutoDefault(false);
    clickOnEnter(button);
    // Three share the panel's width; each caption is short enough for a third of it.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return button;
}

std::vector<std::string> StepPanel::fieldTexts() const
{
    std::vector<std::string> texts;
    for (const QLineEdit *field : fields_)
        texts.push_back(field->text().toStdString());
    return texts;
}

void StepPanel::clickStarting()
{
    startingTexts_ = fieldTexts();
}

void StepPanel::showComputing()
{
    build();
    showState(text(tavelin::teaching::computing(page_->readings(startingTexts_))));
    // The loops keep the window from painting until they are over: the panel is laid out and
    // painted now.
    rows_->activate();
    repaint();
}

void StepPanel::addAction(const QString &name, const QString &text, const QString &toolTip,
                          const QString &accessibleName, bool afterClick,
                          std::function<void()> action)
{
    Action made{name, text, toolTip, accessibleName, afterClick, std::move(action)};
    if (isBuilt())
        makeAction(made);
    else
        actionsToMake_.push_back(std::move(made));
}

QPushButton *StepPanel::makeAction(const Action &action)
{
    QPushButton *button =
        addButton(action.name, action.text, action.toolTip, action.accessibleName);
    rows_->addWidget(button);
    connect(button, &QPushButton::clicked, this, action.action);
    if (action.afterClick) {
        button->setEnabled(false);
        actions_ << button;
    }
    if (isVisible())
        button->show();
    return button;
}

QPushButton *StepPanel::action(const QString &name)
{
    build();
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

void StepPanel::begin(const tavelin::ClickResult &click)
{
    build();
    stepped_ = click.fields;
    steppedTexts_ = fieldTexts();
    clickNote_ = text(tavelin::teaching::aboutTheClick(*page_, click));
    showState(clickNote_);
    session_.begin(*page_, *click.program);
    noteArea_->verticalScrollBar()->setValue(0);
    for (QPushButton *action : std::as_const(actions_))
        action->setEnabled(true);
}

// A field changed since the click being stepped: the panel says that it still steps that click's
// numbers, and which Start would take. Changed back, it says nothing again.
void StepPanel::fieldsEdited()
{
    if (!session_.active())
        return;
    const std::vector<std::string> now = fieldTexts();
    showState(now == steppedTexts_
                  ? clickNote_
                  : text(tavelin::teaching::fieldsChanged(stepped_, page_->readings(now))));
}

void StepPanel::showState(const QString &state)
{
    build();
    if (state_->text() == state)
        return;
    state_->setText(state);
    state_->setVisible(!state.isEmpty());
    if (!state.isEmpty()) {
        state_->setAccessibleName(state);
        QAccessibleEvent changed(state_, QAccessible::NameChanged); // read out by screen readers
        QAccessible::updateAccessibility(&changed);
    }
}

void StepPanel::begin(const tavelin::machine::Program &program)
{
    build();
    session_.begin(*page_, program);
}

void StepPanel::stop(const QString &hint)
{
    build();
    session_.end();
    tavelin::stepping::Shown blank;
    blank.counter = hint.toStdString();
    blank.values = tavelin::stepping::rowsOf(*page_);
    blank.flags = tavelin::stepping::flagRowsOf(*page_);
    blank.flagNotes.assign(blank.flags.size(), {});
    present(blank);
}

void StepPanel::showValue(QLabel *label, const tavelin::stepping::Value &value)
{
    label->setText(text(value.text));
    setValueFont(label, value.changed);
    // A flag's tooltip is its note, set by present().
    label->setToolTip(value.value ? text(tavelin::teaching::readings(*value.value)) : QString());
}

void StepPanel::present(const tavelin::stepping::Shown &shown)
{
    build();
    const QString counter = text(shown.counter);
    if (counter_->text() != counter) {
        counter_->setText(counter);
        counter_->setAccessibleName(counter);
        QAccessibleEvent changed(counter_, QAccessible::NameChanged); // read out by screen readers
        QAccessible::updateAccessibility(&changed);
    }
    for (int i = 0; i < values_.size() && i < int(shown.values.size()); ++i)
        showValue(values_[i], shown.values[std::size_t(i)]);
    for (int i = 0; i < flags_.size() && i < int(shown.flags.size()); ++i) {
        showValue(flags_[i], shown.flags[std::size_t(i)]);
        // One bit needs no readings: what the flag means now, and which instruction set it.
        const QString note = text(shown.flagNotes.at(std::size_t(i)));
        flags_[i]->setToolTip(note);
        flags_[i]->setAccessibleDescription(note);
    }
    showNote(text(shown.note));
    back_->setEnabled(shown.canGoBack);
    forward_->setEnabled(shown.canGoForward);
    toEnd_->setEnabled(shown.canGoForward);
    markLine(registerListing_, shown.registerLine);
    markLine(highLevelListing_, shown.highLevelLine);
}

// The whole width of the line in the selection's colours: unlike the marks on differing result
// lines (bold on a light tint), and readable in light and dark palettes alike.
void StepPanel::markLine(QPlainTextEdit *box, int line)
{
    if (!box)
        return;
    const QTextBlock block = box->document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid()) {
        LineMarks::of(box).clear(LineMarks::Layer::step);
        return;
    }
    LineMarks::of(box).set(
        LineMarks::Layer::step,
        {LineMarks::wholeLine(QTextCursor(block), box->palette().color(QPalette::Highlight),
                              box->palette().color(QPalette::HighlightedText))});
}

void PanelBusy::begin()
{
    panel_.showComputing();
    busy_.begin();
}
