// Marks, tooltips and the keyboard's and screen reader's ways to them, for the four pages.
#include "teachinglayer.h"

#include <algorithm>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include "keymap.h"
#include "linemarks.h"
#include "teaching/facts.h"
#include "teaching/pageteaching.h"
#include "widgetfields.h"

namespace teaching = tavelin::teaching;

namespace
{

// Bold is part of the text's format, not a selection's: a selection can only colour.
void setLineWeight(QTextCursor line, QFont::Weight weight)
{
    line.movePosition(QTextCursor::StartOfBlock);
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(weight);
    line.mergeCharFormat(format);
}

// Rich text, so that the tooltip wraps long explanations instead of running off the screen; but
// never inside an equation.
QString toolTipHtml(const QString &text)
{
    QString html;
    const QString kept =
        QString::fromStdString(teaching::keepEquationsTogether(text.toStdString()));
    for (const QString &paragraph : kept.split("\n\n"))
        html += "<p>" + paragraph.toHtmlEscaped().replace('\n', "<br>") + "</p>";
    return html;
}

QString readingsOf(std::optional<std::int64_t> number)
{
    return number ? QString::fromStdString(teaching::readings(*number)) : QString();
}

QString joined(const QStringList &parts)
{
    QStringList nonEmpty = parts;
    nonEmpty.removeAll(QString());
    return nonEmpty.join("\n\n");
}

// One explained line of a result box after a click.
struct LineCause {
    int line;     // counted from 1, as a reader counts
    QString text; // the line as the box shows it
    QString cause;
};

// The description a result box carries after a click: its own description (ending in a full
// stop), then what the click's lines say; `fieldCauses` are causes no line of the click shows,
// `summary` what the click did as a whole.
QString describeCauses(const QString &description, const QList<LineCause> &causes,
                       const QStringList &fieldCauses, const QString &summary)
{
    QStringList parts = {description};
    parts += fieldCauses;
    // A line with several causes is named once, all its causes after it.
    QList<int> named;
    for (const LineCause &line : causes) {
        if (named.contains(line.line))
            continue;
        named << line.line;
        parts << QString::fromUtf8("Zeile %1 zeigt „%2“.").arg(line.line).arg(line.text);
        for (const LineCause &cause : causes) {
            if (cause.line == line.line)
                parts << cause.cause;
        }
    }
    if (!summary.isEmpty())
        parts << summary;
    return parts.join(' ');
}

} // namespace

// Asks for the tooltip where the caret is, as the mouse resting there would.
void TeachingLayer::explainAtCaret(QWidget *widget)
{
    QWidget *receiver = widget;
    QPoint spot = widget->rect().center();
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget)) {
        receiver = box->viewport();
        spot = box->cursorRect().center();
    }
    QHelpEvent help(QEvent::ToolTip, spot, receiver->mapToGlobal(spot));
    QApplication::sendEvent(receiver, &help);
    helpAtCaret_ = QToolTip::isVisible() ? widget : nullptr;
    // As long as Qt keeps a tooltip up: ten seconds, and longer for a long text.
    helpLasts_ = 10000 + 40 * std::max<qsizetype>(0, QToolTip::text().size() - 100);
    helpShown_.start();
}

// Keys and clicks close a tooltip; F1's help at the caret comes back for the caret's new place.
void TeachingLayer::caretMoved(QWidget *widget)
{
    if (helpAtCaret_ == widget && widget->hasFocus() && helpShown_.elapsed() < helpLasts_)
        explainAtCaret(widget);
}

TeachingLayer::TeachingLayer(QObject *parent, const std::vector<PageWidgets> &pages)
    : QObject(parent)
{
    for (const PageWidgets &page : pages) {
        listings_[page.highLevelListing] = page.page->highLevel();
        listings_[page.registerListing] = page.page->registerLevel();
        columns_[page.highLevelResults] = tavelin::Column::highLevel;
        columns_[page.registerResults] = tavelin::Column::registerLevel;
        for (QPlainTextEdit *box : page.boxes()) {
            box->viewport()->installEventFilter(this);
            watch(box);
            descriptions_[box] = box->accessibleDescription();
            connect(box, &QPlainTextEdit::cursorPositionChanged, this,
                    [this, box] { caretMoved(box); });
        }
        for (const auto &[described, field] : page.fields) {
            watch(field);
            // Captured by a copy of its own: clang before 16 cannot capture a structured binding.
            connect(field, &QLineEdit::cursorPositionChanged, this,
                    [this, field = field] { caretMoved(field); });
            connect(field, &QLineEdit::textEdited, this,
                    [this, field = field] { fieldCauses_.remove(field); });
        }
    }
}

// Tooltips on the widget, F1 in it, and a word about F1 in its accessible description.
void TeachingLayer::explainOwnLines(QPlainTextEdit *box)
{
    ownListings_ << box;
    box->viewport()->installEventFilter(this);
    watch(box);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, [this, box] { caretMoved(box); });
}

void TeachingLayer::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    const QString hint =
        qobject_cast<QLineEdit *>(widget)
            ? QString::fromUtf8("F1 zeigt, wie die Zahl im Eingabefeld als Bitmuster gelesen wird, "
                                "und nach einem Klick, womit er gerechnet hat.")
            : QString::fromUtf8("F1 erklärt die Zeile an der Schreibmarke.");
    const QString own = widget->accessibleDescription();
    widget->setAccessibleDescription(own + (own.endsWith('.') ? " " : ". ") + hint);
}

void TeachingLayer::clickStarting(const PageWidgets &page)
{
    for (QPlainTextEdit *box : {page.highLevelResults, page.registerResults}) {
        if (marks_.contains(box))
            clearMarks(box);
    }
}

void TeachingLayer::clickFinished(const PageWidgets &page, const tavelin::ClickResult &click)
{
    const QStringList fieldCauses = recordFieldCauses(page, click);
    if (!tavelin::teaching::about(*page.page).differences)
        return; // the page's two columns are not compared: nothing to mark or describe
    const std::vector<teaching::Difference> causes = teaching::causesOf(*page.page, click);
    markDifferences(page, click, causes);
    const std::string summary = teaching::clickSummary(*page.page, click, causes,
                                                       page.registerResults->document()->isEmpty());
    describeClick(page.registerResults, fieldCauses, QString::fromStdString(summary));
}

// What each field of the click that did not convert did: shown with the field until it is
// edited. Returns the causes in the order of the fields.
QStringList TeachingLayer::recordFieldCauses(const PageWidgets &page,
                                             const tavelin::ClickResult &click)
{
    QStringList causes;
    for (const tavelin::FieldRead &read : click.fields) {
        const tavelin::pages::Field *described = page.page->field(read.variable);
        QLineEdit *field = page.field(read.variable);
        if (!described || !field)
            continue;
        const QString cause = QString::fromStdString(teaching::fieldCause(*described, read));
        if (cause.isEmpty()) {
            fieldCauses_.remove(field);
            continue;
        }
        fieldCauses_[field] = cause;
        causes << cause;
    }
    return causes;
}

// The click's causes go into the register box's accessible description, where a screen reader
// finds them with the box; a field's cause that no written line carries is said there too.
void TeachingLayer::describeClick(QPlainTextEdit *box, const QStringList &fieldCauses,
                                  const QString &summary)
{
    QList<LineCause> lines;
    QStringList shown;
    for (const Mark &mark : marks_.value(box)) {
        const QTextBlock block = mark.line.block();
        lines << LineCause{block.blockNumber() + 1, block.text(), mark.cause};
        shown << mark.cause;
    }
    QStringList unshown;
    for (const QString &cause : fieldCauses) {
        if (!shown.contains(cause))
            unshown << cause;
    }
    box->setAccessibleDescription(
        describeCauses(descriptions_.value(box), lines, unshown, summary));
}

void TeachingLayer::markDifferences(const PageWidgets &page, const tavelin::ClickResult &click,
                                    const std::vector<teaching::Difference> &differences)
{
    QHash<QPlainTextEdit *, QList<QTextEdit::ExtraSelection>> tints;
    for (QPlainTextEdit *box : {page.highLevelResults, page.registerResults}) {
        marks_[box];
        tints[box];
    }
    for (const teaching::Difference &difference : differences) {
        QPlainTextEdit *box = page.results(click.lines.at(difference.line).column);
        const auto block = blockOf(box, click, difference.line);
        if (!block)
            continue;
        const QTextCursor line(*block);
        marks_[box] << Mark{line, QString::fromStdString(difference.cause)};
        if (!difference.marked)
            continue; // a note on a line that agrees by coincidence: explained, not marked
        setLineWeight(line, QFont::Bold);
        tints[box] << LineMarks::wholeLine(line, LineMarks::differenceTint(box->palette()));
    }
    for (auto box = tints.cbegin(); box != tints.cend(); ++box)
        LineMarks::of(box.key()).set(LineMarks::Layer::difference, box.value());
}

void TeachingLayer::clearMarks(QPlainTextEdit *box)
{
    for (const Mark &mark : marks_.take(box))
        setLineWeight(mark.line, QFont::Normal);
    LineMarks::of(box).clear(LineMarks::Layer::difference);
}

QString TeachingLayer::toolTipAt(QWidget *widget, QPoint pos) const
{
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        const auto value = tavelin::textToInteger(field->text().toStdString());
        return joined(
            {fieldCauses_.value(field), value ? readingsOf(std::int64_t{*value}) : QString()});
    }
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        return boxToolTip(box, pos);
    return {};
}

QString TeachingLayer::boxToolTip(QPlainTextEdit *box, QPoint pos) const
{
    const QTextCursor cursor = box->cursorForPosition(pos);
    const QRect line = box->cursorRect(cursor);
    if (pos.y() < line.top() || pos.y() > line.bottom())
        return {};
    const QTextBlock block = cursor.block();
    const std::string text = block.text().toStdString();

    QStringList causes;
    for (const Mark &mark : marks_.value(box)) {
        if (mark.line.block() == block)
            causes << mark.cause;
    }
    const QString cause = joined(causes);
    QString help;
    if (const auto listing = listings_.constFind(box); listing != listings_.cend())
        help = QString::fromStdString(
            teaching::listingHelp(*listing, std::size_t(block.blockNumber()), text));
    else if (ownListings_.contains(box))
        help = QString::fromStdString(teaching::learnerLineHelp(text));
    else if (columns_.contains(box) && text.starts_with("msec = ")) // page 3's time lines
        help = QString::fromStdString(
            teaching::facts::timeLine(columns_.value(box) == tavelin::Column::registerLevel));
    // The caret lands between characters: the number may end just left of it.
    const auto column =
        std::size_t(block.text().left(cursor.positionInBlock()).toStdString().size());
    auto number = teaching::numberAt(text, column);
    if (!number && column > 0)
        number = teaching::numberAt(text, column - 1);
    return joined({cause, help, readingsOf(number)});
}

bool TeachingLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Escape closes F1's help, and does nothing else while the help is up. (Qt closes a
        // tooltip on any key before the key reaches the widget: the shortcut check, which comes
        // first, still sees it.)
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (event->type() == QEvent::ShortcutOverride)
                escapeClosesHelp_ = helpAtCaret_ == watched && QToolTip::isVisible();
            if (escapeClosesHelp_) {
                event->accept();
                if (event->type() == QEvent::KeyPress) {
                    QToolTip::hideText();
                    helpAtCaret_ = nullptr;
                    escapeClosesHelp_ = false;
                }
                return true;
            }
        }
        if (!keymap::explains(key))
            return QObject::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyPress)
            explainAtCaret(static_cast<QWidget *>(watched));
        return true;
    }
    // A click moves the caret and closes the tooltip when the button comes up: the help comes
    // back for the caret's new place.
    if (event->type() == QEvent::MouseButtonRelease && helpAtCaret_) {
        auto *box = qobject_cast<QPlainTextEdit *>(helpAtCaret_);
        if (box && watched == box->viewport() && helpShown_.elapsed() < helpLasts_)
            QTimer::singleShot(0, box, [this, box] { caretMoved(box); });
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    auto *help = static_cast<QHelpEvent *>(event);
    QWidget *owner = qobject_cast<QPlainTextEdit *>(widget->parentWidget());
    const QString text = toolTipAt(owner ? owner : widget, help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), toolTipHtml(text), widget);
    return true;
}
