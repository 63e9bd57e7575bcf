// Marks, tooltips and keyboard ways for the four pages.
#include "teachinglayer.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

#include "explainreach.h"

namespace teaching = demos::teaching;

namespace
{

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

TeachingLayer::TeachingLayer(QObject *parent, const Widgets &widgets)
    : QObject(parent), registerBoxes_(widgets.registerBoxes), listings_(widgets.listings),
      pageFields_(widgets.pageFields)
{
    auto *explainKey = new ExplainKey(this);
    for (auto *box : widgets.boxes) {
        box->viewport()->installEventFilter(this);
        explainKey->watch(box);
        descriptions_[box] = box->accessibleDescription();
    }
    for (auto *field : widgets.fields) {
        field->installEventFilter(this);
        explainKey->watch(field);
        connect(field, &QLineEdit::textEdited, this, [this, field] { fieldCauses_.remove(field); });
    }
}

namespace
{

teaching::Page pageKind(int page)
{
    static constexpr teaching::Page kinds[] = {teaching::Page::arithmetic,
                                               teaching::Page::comparison,
                                               teaching::Page::doubleLoop, teaching::Page::power};
    return kinds[page - 1];
}

} // namespace

void TeachingLayer::clickStarting(int page)
{
    if (QPlainTextEdit *box = registerBoxes_.at(std::size_t(page - 1)))
        clearMarks(box);
}

void TeachingLayer::clickFinished(const ClickReport &report)
{
    const QStringList fieldCauses = recordFieldCauses(report);
    QPlainTextEdit *box = registerBoxes_.at(std::size_t(report.page - 1));
    if (!box || report.values.size() < 2)
        return;
    const demos::Integer first = report.values[0], second = report.values[1];
    const auto word = [](demos::Integer value) { return static_cast<demos::Word>(value); };
    std::vector<teaching::Difference> differences =
        teaching::conversionCauses(pageKind(report.page), report.typed);
    std::vector<teaching::Difference> more;
    if (report.page == 1)
        more = teaching::arithmeticDifferences(word(first), word(second));
    else if (report.page == 2)
        more = teaching::comparisonDifferences(word(first), word(second));
    else if (report.page == 4)
        more = teaching::powerDifferences(first, second);
    differences.insert(differences.end(), more.begin(), more.end());
    markDifferences(box, report.registerLines, differences);
    describeClick(box, fieldCauses);
}

// What each field of the click that did not convert did: shown with the field until it is
// edited. Returns the causes in the order of the fields.
QStringList TeachingLayer::recordFieldCauses(const ClickReport &report)
{
    QStringList causes;
    const QList<QLineEdit *> &fields = pageFields_.at(std::size_t(report.page - 1));
    for (std::size_t i = 0; i < report.typed.size() && i < std::size_t(fields.size()); ++i) {
        const QString cause =
            QString::fromStdString(teaching::fieldCause(pageKind(report.page), i, report.typed[i]));
        if (cause.isEmpty()) {
            fieldCauses_.remove(fields[int(i)]);
            continue;
        }
        fieldCauses_[fields[int(i)]] = cause;
        causes << cause;
    }
    return causes;
}

// The click's causes go into the register box's accessible description, where a screen reader
// finds them with the box; a field's cause that no written line carries is said there too.
void TeachingLayer::describeClick(QPlainTextEdit *box, const QStringList &fieldCauses)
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
    box->setAccessibleDescription(describeCauses(descriptions_.value(box), lines, unshown));
}

void TeachingLayer::markDifferences(QPlainTextEdit *box, const QList<int> &lines,
                                    const std::vector<teaching::Difference> &differences)
{
    QList<Mark> &marks = marks_[box];
    QList<QTextEdit::ExtraSelection> tints;
    for (const teaching::Difference &difference : differences) {
        if (difference.line >= std::size_t(lines.size()))
            continue; // the click did not get as far as writing that line
        QTextCursor line(box->document()->findBlockByNumber(lines[int(difference.line)]));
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
}

void TeachingLayer::clearMarks(QPlainTextEdit *box)
{
    for (const Mark &mark : marks_.take(box))
        setLineWeight(mark.line, QFont::Normal);
    box->setExtraSelections({});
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
