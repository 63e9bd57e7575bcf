// The step panel's rows, and showing a position of the session.
#include "steppanel.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "clickonenter.h"
#include "teaching.h"

namespace
{

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// What a screen reader calls each row.
QString accessibleNameOf(const std::string &key)
{
    if (key == "CF")
        return QString::fromUtf8("Übertragsflag CF");
    if (key == "ZF")
        return QStringLiteral("Nullflag ZF");
    if (key == "SF")
        return QStringLiteral("Vorzeichenflag SF");
    if (key == "OF")
        return QString::fromUtf8("Überlaufflag OF");
    if (key == "EDI")
        return QStringLiteral("Register EDI, Abstand vom Anfang von x in Byte");
    if (key == "Element")
        return QStringLiteral("Element von x, das der Speicherbefehl schreibt");
    return "Register " + text(key);
}

// Bold only: everything else of the font still comes from the window, so that it scales with it.
void setBold(QLabel *label, bool bold)
{
    QFont font;
    if (bold)
        font.setBold(true);
    label->setFont(font);
}

} // namespace

StepPanel::StepPanel(QWidget *parent) : QWidget(parent) {}

void StepPanel::setUp(const demos::pages::Page &page, QPlainTextEdit *highLevelListing,
                      QPlainTextEdit *registerListing)
{
    page_ = &page;
    highLevelListing_ = highLevelListing;
    registerListing_ = registerListing;
    setAccessibleName(QStringLiteral("Schrittweise ausführen, Seite %1").arg(page.number));
    setAccessibleDescription(
        QString::fromUtf8("Nach einem Klick auf Start: die Befehle der Assembler-Liste einzeln "
                          "ausführen, mit den Registern und Flags nach jedem Befehl."));

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    addButtons(rows);
    addCounter(rows); // below the buttons, so that they stay in place when it takes two lines
    addRegisterGrid(rows);
    addFlagGrid(rows);
    addNote(rows);
}

void StepPanel::addButtons(QBoxLayout *rows)
{
    const int page = page_->number;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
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
    counter_ = new QLabel(QString::fromUtf8("Erst Start drücken"), this);
    counter_->setObjectName(QStringLiteral("StepCounter%1").arg(page_->number));
    counter_->setAccessibleName(counter_->text());
    counter_->setAccessibleDescription(QString::fromUtf8("Schrittzähler"));
    counter_->setWordWrap(true); // 2^32 passes take eleven digits twice
    rows->addWidget(counter_);
}

// A row's value, named after the page and the row: "Value1_AX".
QLabel *StepPanel::addValueLabel(const demos::stepping::Value &row)
{
    auto *label = new QLabel(text(row.text), this);
    label->setObjectName(QStringLiteral("Value%1_%2").arg(page_->number).arg(text(row.key)));
    label->setAccessibleName(accessibleNameOf(row.key));
    return label;
}

void StepPanel::addRegisterGrid(QBoxLayout *rows)
{
    auto *registers = new QGridLayout;
    registers->setHorizontalSpacing(6);
    registers->setVerticalSpacing(2);
    registers->setColumnStretch(1, 1);
    int row = 0;
    for (const demos::stepping::Value &value : demos::stepping::rowsOf(*page_)) {
        auto *caption = new QLabel(text(value.caption), this);
        QLabel *label = addValueLabel(value);
        label->setWordWrap(true); // the hexadecimal pattern goes below when the row is full
        caption->setBuddy(label);
        registers->addWidget(caption, row, 0, Qt::AlignTop);
        registers->addWidget(label, row, 1);
        values_ << label;
        ++row;
    }
    rows->addLayout(registers);
}

void StepPanel::addFlagGrid(QBoxLayout *rows)
{
    auto *flags = new QGridLayout;
    flags->setHorizontalSpacing(6);
    flags->setVerticalSpacing(0);
    int column = 0;
    for (const demos::stepping::Value &flag : demos::stepping::flagRowsOf(*page_)) {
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

void StepPanel::addNote(QBoxLayout *rows)
{
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("StepNote%1").arg(page_->number));
    note_->setAccessibleName(QStringLiteral("Hinweis zum Schritt"));
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_->setTextFormat(Qt::PlainText);
    rows->addWidget(note_, 1);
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

void StepPanel::begin(const demos::ClickResult &click)
{
    session_.begin(*page_, *click.program);
}

void StepPanel::begin(const demos::machine::Program &program)
{
    session_.begin(*page_, program);
}

QPushButton *StepPanel::addAction(const QString &text, const QKeySequence &key,
                                  std::function<void()> action)
{
    const QString withKey =
        QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
    QPushButton *button = addButton(QString(), text, withKey, text);
    layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, std::move(action));
    // A shortcut of a hidden panel (a page not in view) does not answer.
    connect(new QShortcut(key, this), &QShortcut::activated, button, &QPushButton::click);
    return button;
}

void StepPanel::showValue(QLabel *label, const demos::stepping::Value &value)
{
    label->setText(text(value.text));
    setBold(label, value.changed);
    label->setToolTip(value.value ? text(demos::teaching::readings(*value.value)) : QString());
}

void StepPanel::present(const demos::stepping::Shown &shown)
{
    const QString counter = text(shown.counter);
    if (counter_->text() != counter) {
        counter_->setText(counter);
        counter_->setAccessibleName(counter);
        QAccessibleEvent changed(counter_, QAccessible::NameChanged); // read out by screen readers
        QAccessible::updateAccessibility(&changed);
    }
    for (int i = 0; i < values_.size() && i < int(shown.values.size()); ++i)
        showValue(values_[i], shown.values[std::size_t(i)]);
    for (int i = 0; i < flags_.size() && i < int(shown.flags.size()); ++i)
        showValue(flags_[i], shown.flags[std::size_t(i)]);
    note_->setText(text(shown.note));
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
        box->setExtraSelections({});
        return;
    }
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(box->palette().color(QPalette::Highlight));
    mark.format.setForeground(box->palette().color(QPalette::HighlightedText));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    box->setExtraSelections({mark});
}
