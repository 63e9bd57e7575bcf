// Appending a line to a box.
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
