// What the window adds for a learner around the handlers, without touching them: marks the
// register-level lines of a click that differ from the high-level ones, explains them, the
// numbers and the listing lines on hover, and offers keyboard ways through the pages.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QTextCursor>
#include <functional>
#include <string>
#include <vector>

#include "teaching.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PageControl;

class TeachingLayer : public QObject
{
public:
    // Must be made before the Start buttons are connected to their handlers: it reads the
    // fields as the handlers are about to read them.
    explicit TeachingLayer(QWidget *form);

    // What the tooltip says at `pos` (in the widget's own coordinates; for a box, its viewport's).
    QString toolTipAt(QWidget *widget, QPoint pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Explain =
        std::function<std::vector<demos::teaching::Difference>(demos::Integer, demos::Integer)>;

    struct Page {
        QPushButton *start;
        QLineEdit *first, *second;
        QPlainTextEdit *registerBox;
        int linesPerClick; // how many lines of the register box one click writes
        Explain explain;
        demos::teaching::Page kind;
    };
    struct Mark {
        QTextCursor line;
        QString cause;
    };

    void watchPage(const Page &page);
    void markDifferences(const Page &page,
                         const std::vector<demos::teaching::Difference> &differences);
    void clearMarks(QPlainTextEdit *box);
    void recordFieldCauses(demos::teaching::Page page, const QList<QLineEdit *> &fields);
    void describeClick(const Page &page, const QList<Mark> &marks);
    void addExplainKey(QWidget *form);
    void addKeyboardShortcuts(QWidget *form);
    QString boxToolTip(QPlainTextEdit *box, QPoint pos) const;

    PageControl *pages_;
    QList<QPlainTextEdit *> listings_;
    QHash<QPlainTextEdit *, QList<Mark>> marks_;
    QHash<const QLineEdit *, QString> fieldCauses_; // a field that did not convert, until edited
    QHash<const QPlainTextEdit *, QString> descriptions_; // a register box's own description
};
