// Appending a line to a box, and the wait cursor.
#include "widgetfields.h"

#include <QGuiApplication>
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
    written_.append(cursor.blockNumber());
    box_->setTextCursor(cursor);
    box_->ensureCursorVisible();
}

void WaitCursor::begin()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::end()
{
    QGuiApplication::restoreOverrideCursor();
    drain_.dropInputGivenUntilNow();
}
