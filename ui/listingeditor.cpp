// The line-number margin and its marks.
#include "listingeditor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace
{
constexpr int changedState = 1; // a block's user state: a repair changed the line
}

class LineNumberMargin : public QWidget
{
public:
    explicit LineNumberMargin(ListingEditor *editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { editor_->paintMargin(event); }

private:
    ListingEditor *editor_;
};

ListingEditor::ListingEditor(QWidget *parent)
    : QPlainTextEdit(parent), margin_(new LineNumberMargin(this))
{
    setLineWrapMode(QPlainTextEdit::NoWrap); // a line number for each line of the listing
    setTabChangesFocus(true);                // the keyboard leaves the box with Tab
    connect(this, &QPlainTextEdit::blockCountChanged, this, &ListingEditor::fitMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            margin_->scroll(0, dy);
        else
            margin_->update(0, rect.y(), margin_->width(), rect.height());
    });
    fitMargin();
}

// The margin as wide as the line numbers need in the box's font, the text right of it.
void ListingEditor::fitMargin()
{
    setViewportMargins(marginWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    margin_->setGeometry(inside.left(), inside.top(), marginWidth(), inside.height());
}

void ListingEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) // zoomed
        fitMargin();
}

int ListingEditor::marginWidth() const
{
    int digits = 2;
    for (int lines = blockCount(); lines >= 100; lines /= 10)
        ++digits;
    QFont heavy = font();
    heavy.setBold(true);
    const QFontMetrics marks(heavy);
    return 10 + marks.horizontalAdvance(QLatin1Char('+')) +
           marks.horizontalAdvance(QLatin1Char('9')) * digits;
}

void ListingEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitMargin();
}

void ListingEditor::markError(int line)
{
    errorLine_ = line;
    margin_->update();
}

void ListingEditor::markChanged(const std::vector<int> &lines)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.setUserState(-1);
    for (const int line : lines)
        document()->findBlockByNumber(line).setUserState(changedState);
    margin_->update();
}

void ListingEditor::clearMarks()
{
    markChanged({});
    markError(-1);
}

std::vector<int> ListingEditor::changedLines() const
{
    std::vector<int> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == changedState)
            lines.push_back(block.blockNumber());
    }
    return lines;
}

// The numbers in the text's colour on the window's; a changed line on the highlight's colours
// with a "+", the error line bold on light red with a "!".
void ListingEditor::paintMargin(QPaintEvent *event)
{
    QPainter painter(margin_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int line = block.blockNumber();
        const QRect row(0, top, margin_->width() - 4, height);
        QString label = QString::number(line + 1);
        QColor ink = palette().color(QPalette::WindowText);
        QFont font = this->font();
        if (block.userState() == changedState) {
            painter.fillRect(QRect(0, top, margin_->width(), height),
                             palette().color(QPalette::Highlight));
            ink = palette().color(QPalette::HighlightedText);
            label = QLatin1Char('+') + label;
        }
        if (line == errorLine_) {
            painter.fillRect(QRect(0, top, margin_->width(), height), QColor(0xF4, 0xC7, 0xC3));
            ink = Qt::black; // on the light red, whatever the palette
            font.setBold(true);
            label = QLatin1Char('!') + label;
        }
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, label);
        block = block.next();
        top += qRound(blockBoundingRect(block.previous()).height());
    }
}
