// Marks, tooltips and keyboard ways for the four pages.
#include "teachinglayer.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include "explainreach.h"
#include "pagecontrol.h"

namespace teaching = demos::teaching;

namespace
{

template <typename T> T *child(QWidget *form, const char *name)
{
    return form->findChild<T *>(name);
}

demos::Integer fieldValue(const QLineEdit *field)
{
    return demos::textToInteger(field->text().toStdString()).value_or(0);
}

// A tint of the selection colour over the box's background: visible in light and dark palettes,
// and never the only sign, as the marked text is bold too.
QColor markTint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    const auto mix = [](int a, int b) { return (2 * a + b) / 3; };
    return QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                  mix(base.blue(), highlight.blue()));
}

// Bold is part of the text's format, not a selection's: a selection can only colour.
void setLineWeight(QTextCursor line, QFont::Weight weight)
{
    line.movePosition(QTextCursor::StartOfBlock);
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(weight);
    line.mergeCharFormat(format);
}

// Rich text, so that the tooltip wraps long explanations instead of running off the screen.
QString toolTipHtml(const QString &text)
{
    QString html;
    for (const QString &paragraph : text.split("\n\n"))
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

} // namespace

TeachingLayer::TeachingLayer(QWidget *form)
    : QObject(form), pages_(child<PageControl>(form, "PageControl1"))
{
    const auto word = [](demos::Integer value) { return static_cast<demos::Word>(value); };
    watchPage({child<QPushButton>(form, "Button1"), child<QLineEdit>(form, "Edit1"),
               child<QLineEdit>(form, "Edit2"), child<QPlainTextEdit>(form, "Memo4"), 5,
               [word](auto a, auto b) { return teaching::arithmeticDifferences(word(a), word(b)); },
               teaching::Page::arithmetic});
    watchPage({child<QPushButton>(form, "Button2"), child<QLineEdit>(form, "Edit3"),
               child<QLineEdit>(form, "Edit4"), child<QPlainTextEdit>(form, "Memo8"), 1,
               [word](auto a, auto b) { return teaching::comparisonDifferences(word(a), word(b)); },
               teaching::Page::comparison});
    watchPage({child<QPushButton>(form, "Button4"), child<QLineEdit>(form, "Edit6"),
               child<QLineEdit>(form, "Edit7"), child<QPlainTextEdit>(form, "Memo16"), 3,
               teaching::powerDifferences, teaching::Page::power});
    // Page 3 has one field and no differences to mark, but Enter starts it all the same.
    auto *edit5 = child<QLineEdit>(form, "Edit5");
    connect(edit5, &QLineEdit::returnPressed, child<QPushButton>(form, "Button3"),
            &QPushButton::click);
    connect(child<QPushButton>(form, "Button3"), &QPushButton::clicked, this,
            [this, edit5] { recordFieldCauses(teaching::Page::doubleLoop, {edit5}); });

    for (const char *name :
         {"Memo1", "Memo3", "Memo5", "Memo7", "Memo9", "Memo11", "Memo13", "Memo14"})
        listings_ << child<QPlainTextEdit>(form, name);
    for (auto *box : form->findChildren<QPlainTextEdit *>())
        box->viewport()->installEventFilter(this);
    for (auto *field : form->findChildren<QLineEdit *>()) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, field] { fieldCauses_.remove(field); });
    }
    addKeyboardShortcuts(form);
    addExplainKey(form);
}

void TeachingLayer::watchPage(const Page &page)
{
    connect(page.first, &QLineEdit::returnPressed, page.start, &QPushButton::click);
    connect(page.second, &QLineEdit::returnPressed, page.start, &QPushButton::click);
    connect(page.start, &QPushButton::clicked, this, [this, page] {
        // Read now, before the handler resets a field that does not convert, and unmark before
        // it appends, so that no new line takes on the old lines' weight; mark once the handler
        // has written its lines.
        clearMarks(page.registerBox);
        auto differences = teaching::conversionCauses(
            page.kind, {page.first->text().toStdString(), page.second->text().toStdString()});
        recordFieldCauses(page.kind, {page.first, page.second});
        for (auto &difference : page.explain(fieldValue(page.first), fieldValue(page.second)))
            differences.push_back(std::move(difference));
        QTimer::singleShot(0, this,
                           [this, page, differences] { markDifferences(page, differences); });
    });
}

void TeachingLayer::markDifferences(const Page &page,
                                    const std::vector<teaching::Difference> &differences)
{
    QPlainTextEdit *box = page.registerBox;
    QList<Mark> &marks = marks_[box];
    QList<QTextEdit::ExtraSelection> tints;
    const int firstLine = box->document()->blockCount() - page.linesPerClick;
    for (const teaching::Difference &difference : differences) {
        QTextCursor line(box->document()->findBlockByNumber(firstLine + int(difference.line)));
        marks << Mark{line, QString::fromStdString(difference.cause)};
        if (!difference.marked)
            continue; // a note on a line that agrees by coincidence: explained, not marked
        setLineWeight(line, QFont::Bold);
        QTextEdit::ExtraSelection tint;
        tint.cursor = line;
        tint.format.setBackground(markTint(box->palette()));
        tint.format.setProperty(QTextFormat::FullWidthSelection, true);
        tints << tint;
    }
    box->setExtraSelections(tints);
    describeClick(page, marks);
}

// Read before the handler resets the fields: what each field that does not convert did.
void TeachingLayer::recordFieldCauses(teaching::Page page, const QList<QLineEdit *> &fields)
{
    for (int field = 0; field < fields.size(); ++field) {
        const QString cause = QString::fromStdString(
            teaching::fieldCause(page, std::size_t(field), fields[field]->text().toStdString()));
        if (cause.isEmpty())
            fieldCauses_.remove(fields[field]);
        else
            fieldCauses_[fields[field]] = cause;
    }
}

// The click's causes go into the register box's accessible description, where a screen reader
// finds them with the box.
void TeachingLayer::describeClick(const Page &page, const QList<Mark> &marks)
{
    QList<LineCause> lines;
    QStringList shown;
    for (const Mark &mark : marks) {
        const QTextBlock block = mark.line.block();
        lines << LineCause{block.blockNumber() + 1, block.text(), mark.cause};
        shown << mark.cause;
    }
    QStringList unshown;
    for (const QLineEdit *field : {page.first, page.second}) {
        if (fieldCauses_.contains(field) && !shown.contains(fieldCauses_[field]))
            unshown << fieldCauses_[field];
    }
    page.registerBox->setAccessibleDescription(
        describeCauses(descriptions_.value(page.registerBox), lines, unshown));
}

void TeachingLayer::addExplainKey(QWidget *form)
{
    auto *key = new ExplainKey(this);
    for (auto *field : form->findChildren<QLineEdit *>())
        key->watch(field);
    for (auto *box : form->findChildren<QPlainTextEdit *>()) {
        key->watch(box);
        descriptions_[box] = box->accessibleDescription();
    }
}

void TeachingLayer::clearMarks(QPlainTextEdit *box)
{
    for (const Mark &mark : marks_.take(box))
        setLineWeight(mark.line, QFont::Normal);
    box->setExtraSelections({});
}

void TeachingLayer::addKeyboardShortcuts(QWidget *form)
{
    for (int page = 0; page < pages_->count(); ++page) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + page)), form);
        connect(shortcut, &QShortcut::activated, pages_,
                [this, page] { pages_->setCurrentIndex(page); });
    }
    const auto step = [this](int by) {
        pages_->setCurrentIndex((pages_->currentIndex() + by + pages_->count()) % pages_->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), form), &QShortcut::activated,
            pages_, [step] { step(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), form),
            &QShortcut::activated, pages_, [step] { step(-1); });
}

QString TeachingLayer::toolTipAt(QWidget *widget, QPoint pos) const
{
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        const auto value = demos::textToInteger(field->text().toStdString());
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
    const QString help =
        listings_.contains(box) ? QString::fromStdString(teaching::listingHelp(text)) : QString();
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
