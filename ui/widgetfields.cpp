// Appending a line to a box, and finding a click's lines in it.
#include "widgetfields.h"

#include <QTextCursor>

void PlainTextBox::append(const std::string &line)
{
    // An empty box holds one empty line already: the first line goes into it, every later one
    // after the last. The caret follows, so that the newest line is in view: the boxes have no
    // scroll bars.
    QTextCursor cursor(box_->document());
    cursor.movePosition(QTextCursor::End);
    if (!box_->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(QString::fromStdString(line));
    box_->setTextCursor(cursor);
    box_->ensureCursorVisible();
}

namespace
{

// How many of a box's blocks a written line takes: a line break in it starts another.
int blocksOf(const std::string &line)
{
    const QString text = QString::fromStdString(line);
    return 1 + int(text.count('\n') + text.count(QChar::ParagraphSeparator));
}

} // namespace

std::optional<QTextBlock> blockOf(QPlainTextEdit *box, const tavelin::ClickResult &click,
                                  std::size_t index)
{
    if (!click.linesAfter(index))
        return std::nullopt;
    int block = box->blockCount();
    for (std::size_t i = click.lines.size(); i-- > index;) {
        if (click.lines[i].column == click.lines[index].column)
            block -= blocksOf(click.lines[i].text);
    }
    const QTextBlock found = box->document()->findBlockByNumber(block);
    return found.isValid() ? std::optional(found) : std::nullopt;
}
