// What the window adds for a learner around the handlers, without touching them: marks the
// register-level lines of a click that differ from the high-level ones and explains them, and
// explains the numbers and the listing lines on hover or with F1 at the caret; a register box's
// accessible description carries the latest click's causes. TForm1 hands it the widgets it needs
// and tells it about each click.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QTextCursor>
#include <array>
#include <string>
#include <vector>

#include "clickreport.h"
#include "teaching.h"

class QLineEdit;
class QPlainTextEdit;

class TeachingLayer : public QObject
{
public:
    struct Widgets {
        QList<QPlainTextEdit *> listings; // the eight listing boxes
        QList<QPlainTextEdit *> boxes;    // every box, listings included
        QList<QLineEdit *> fields;        // every input field
        // Each page's register-level result box, whose lines a click may mark.
        std::array<QPlainTextEdit *, 4> registerBoxes{};
        // Each page's fields, in the order its handler reads them.
        std::array<QList<QLineEdit *>, 4> pageFields{};
    };

    TeachingLayer(QObject *parent, const Widgets &widgets);

    // Before a page's handler runs: its old marks go, so that no new line takes on their weight.
    void clickStarting(int page);
    // After it: marks the register-level lines the click wrote that differ, with their causes.
    void clickFinished(const ClickReport &report);

    // What the tooltip says at `pos` (in the widget's own coordinates; for a box, its viewport's).
    QString toolTipAt(QWidget *widget, QPoint pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Mark {
        QTextCursor line;
        QString cause;
    };

    void markDifferences(QPlainTextEdit *box, const QList<int> &lines,
                         const std::vector<demos::teaching::Difference> &differences);
    void clearMarks(QPlainTextEdit *box);
    QStringList recordFieldCauses(const ClickReport &report);
    void describeClick(QPlainTextEdit *box, const QStringList &fieldCauses);
    QString boxToolTip(QPlainTextEdit *box, QPoint pos) const;

    std::array<QPlainTextEdit *, 4> registerBoxes_;
    QList<QPlainTextEdit *> listings_;
    std::array<QList<QLineEdit *>, 4> pageFields_;
    QHash<QPlainTextEdit *, QList<Mark>> marks_;
    QHash<const QLineEdit *, QString> fieldCauses_; // a field that did not convert, until edited
    QHash<const QPlainTextEdit *, QString> descriptions_; // a register box's own description
};
