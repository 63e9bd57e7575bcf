// Combining a box's marks, and the band on the line at its caret.
#include "linemarks.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

#include "colours.h"

namespace
{

// How far the caret's band stands apart, as a contrast ratio, from the box's background and from
// a differing line's tint.
constexpr double bandApart = 1.1;

// Faint: a grey between the box's text and background, unlike the marks' tint of the selection
// colour; the text on it stays as readable as on the box. The grey lies 12 % of the way to the
// text; where the tint of a bright selection colour is about as light as that, the nearest share
// that stands apart from both is taken, a fainter one first.
QColor caretBand(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor tint = LineMarks::differenceTint(palette);
    const auto grey = [&](int percent) { return colours::mixed(base, text, percent / 100.0); };
    for (int away = 0; away <= 8; ++away) {
        for (const int percent : {12 - away, 12 + away}) {
            const QColor band = grey(percent);
            if (colours::contrast(band, base) >= bandApart &&
                colours::contrast(band, tint) >= bandApart)
                return band;
        }
    }
    return grey(12);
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
    box->viewport()->installEventFilter(this);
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

QColor LineMarks::differenceTint(const QPalette &palette)
{
    return colours::mixed(palette.color(QPalette::Base), palette.color(QPalette::Highlight),
                          1.0 / 3);
}

bool LineMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        showCaretLine();
    if (event->type() == QEvent::Paint && watched == box_->viewport())
        paintBands();
    return QObject::eventFilter(watched, event);
}

// The whole-line marks' backgrounds, under the box's own drawing of them: Qt draws a line's mark
// as the rectangle of its text and one from there to the right, which leave a pixel column
// undrawn where they meet at a fraction of a pixel (after the widest line of a box). Drawn here
// first in the layers' order, the topmost mark's colour shows through there. The bands end
// where Qt's do, inside the box's margins.
void LineMarks::paintBands()
{
    QPainter painter(box_->viewport());
    const qreal margin = box_->document()->documentMargin();
    const qreal scrolled = box_->horizontalScrollBar()->value();
    const qreal width = std::max<qreal>(box_->viewport()->width(),
                                        box_->document()->documentLayout()->documentSize().width());
    for (const auto &layer : layers_) {
        for (const QTextEdit::ExtraSelection &mark : layer) {
            if (!mark.format.boolProperty(QTextFormat::FullWidthSelection) ||
                mark.format.background().style() == Qt::NoBrush)
                continue;
            QTextCursor line = mark.cursor;
            line.clearSelection();
            const QRect caret = box_->cursorRect(line);
            painter.fillRect(QRectF(margin - scrolled, caret.top(),
                                    width - 2 * margin + box_->cursorWidth(), caret.height()),
                             mark.format.background());
        }
    }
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
