// Combining a box's marks, and the band on the line at its caret.
#include "linemarks.h"

#include <QEvent>
#include <QPlainTextEdit>

#include "colours.h"

namespace
{

// Faint: a grey between the box's text and background, unlike the marks' tint of the selection
// colour; the text on it stays as readable as on the box.
QColor caretBand(const QPalette &palette)
{
    return colours::mixed(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.12);
}

} // namespace

LineMarks &LineMarks::of(QPlainTextEdit *box)
{
    auto *marks = box->findChild<LineMarks *>(QString(), Qt::FindDirectChildrenOnly);
    return marks ? *marks : *new LineMarks(box);
}

LineMarks::LineMarks(QPlainTextEdit *box) : QObject(box), box_(box)
{
    box->installEventFilter(this);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &LineMarks::showCaretLine);
}

void LineMarks::set(Layer layer, const QList<QTextEdit::ExtraSelection> &selections)
{
    QList<QTextEdit::ExtraSelection> &marks = layers_[static_cast<std::size_t>(layer)];
    marks = selections;
    for (QTextEdit::ExtraSelection &mark : marks)
        mark.format.setProperty(layerProperty, static_cast<int>(layer));
    apply();
}

QTextEdit::ExtraSelection LineMarks::wholeLine(const QTextCursor &at, const QColor &background,
                                               const QColor &text)
{
    QTextEdit::ExtraSelection line;
    line.cursor = at;
    line.cursor.clearSelection();
    line.format.setBackground(background);
    if (text.isValid())
        line.format.setForeground(text);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    return line;
}

bool LineMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        showCaretLine();
    return QObject::eventFilter(watched, event);
}

// The line F1 explains, in the box the keys go to.
void LineMarks::showCaretLine()
{
    if (box_->hasFocus())
        set(Layer::caret, {wholeLine(box_->textCursor(), caretBand(box_->palette()))});
    else if (!layers_[static_cast<std::size_t>(Layer::caret)].isEmpty())
        clear(Layer::caret);
}

void LineMarks::apply()
{
    QList<QTextEdit::ExtraSelection> all;
    for (const auto &layer : layers_)
        all += layer;
    box_->setExtraSelections(all);
}
