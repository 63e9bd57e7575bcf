// Muting the earlier clicks' lines and keeping the latest click's in view.
#include "latestclick.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "colours.h"
#include "linemarks.h"
#include "widgetfields.h"

namespace
{

// Readable text (4.5 : 1 on the box, as every text of the window), but plainly quieter than the
// box's own text. Only the text's colour: the marks' tint and weight stay theirs alone.
QColor mutedText(const QPalette &palette)
{
    return colours::muted(palette.color(QPalette::Text), palette.color(QPalette::Base), 4.5);
}

} // namespace

void LatestClick::clickFinished(const PageWidgets &page, const tavelin::ClickResult &click)
{
    for (const tavelin::Column column :
         {tavelin::Column::highLevel, tavelin::Column::registerLevel}) {
        const auto first =
            std::find_if(click.lines.begin(), click.lines.end(),
                         [column](const auto &line) { return line.column == column; });
        QPlainTextEdit *box = page.results(column);
        if (first == click.lines.end()) {
            // The box holds what it held. Where the click stopped before writing to it, all of
            // that is an earlier click's: none of it stands out as the latest.
            if (click.error && !box->document()->isEmpty()) {
                QTextEdit::ExtraSelection muted;
                muted.cursor = QTextCursor(box->document());
                muted.cursor.select(QTextCursor::Document);
                muted.format.setForeground(mutedText(box->palette()));
                LineMarks::of(box).set(LineMarks::Layer::earlier, {muted});
            }
            continue;
        }
        const auto block = blockOf(box, click, std::size_t(first - click.lines.begin()));
        if (!block)
            continue;
        LineMarks &marks = LineMarks::of(box);
        if (block->blockNumber() == 0) {
            marks.clear(LineMarks::Layer::earlier);
        } else {
            QTextCursor earlier(box->document());
            earlier.setPosition(block->position() - 1, QTextCursor::KeepAnchor);
            QTextEdit::ExtraSelection muted;
            muted.cursor = earlier;
            muted.format.setForeground(mutedText(box->palette()));
            marks.set(LineMarks::Layer::earlier, {muted});
        }
        if (!latest_.contains(box))
            box->installEventFilter(this);
        latest_[box] = QTextCursor(*block);
        showLatest(box);
    }
}

// The boxes have no scroll bars: the latest click's lines are scrolled into view, the whole of
// them where they fit and their first line where they do not.
void LatestClick::showLatest(QPlainTextEdit *box)
{
    const QTextBlock first = latest_.value(box).block();
    if (!first.isValid())
        return;
    QScrollBar *bar = box->verticalScrollBar();
    bar->setValue(bar->maximum());
    if (box->cursorRect(QTextCursor(first)).top() < 0)
        bar->setValue(first.firstLineNumber());
}

// The zoom gives the boxes a new size and font: once the box has laid its text out anew, the
// latest click is brought back into view.
bool LatestClick::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        auto *box = static_cast<QPlainTextEdit *>(watched);
        QTimer::singleShot(0, box, [this, box] { showLatest(box); });
    }
    return QObject::eventFilter(watched, event);
}
