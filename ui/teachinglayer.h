// What the window adds for a learner around the handlers, without touching them: marks the
// register-level lines of a click that differ from the high-level ones and explains them, and
// explains the numbers and the listing lines on hover, or with F1 at the caret for those who work
// without a mouse; a register box's accessible description carries the latest click's causes,
// for a screen reader. TForm1 hands it each page's widgets and the result of each click.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <vector>

#include "pages/clickresult.h"
#include "pagewidgets.h"
#include "teaching/teaching.h"

class QLineEdit;
class QPlainTextEdit;

class TeachingLayer : public QObject
{
public:
    TeachingLayer(QObject *parent, const std::vector<PageWidgets> &pages);

    // Before a page's handler runs: its old marks go, so that no new line takes on their weight.
    void clickStarting(const PageWidgets &page);
    // After it: marks the lines the click wrote that differ, with their causes, and keeps the
    // causes of the fields it could not read with those fields.
    void clickFinished(const PageWidgets &page, const tavelin::ClickResult &click);

    // A box where a learner writes a listing of their own: its lines are explained from their
    // words, on hover and with F1, as an edited line of a page's listing is.
    void explainOwnLines(QPlainTextEdit *box);

    // What the tooltip says at `pos` (in the widget's own coordinates; for a box, its viewport's).
    QString toolTipAt(QWidget *widget, QPoint pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Mark {
        QTextCursor line;
        QString cause;
    };

    void watch(QWidget *widget);
    void explainAtCaret(QWidget *widget);
    void caretMoved(QWidget *widget);
    void markDifferences(const PageWidgets &page, const tavelin::ClickResult &click,
                         const std::vector<tavelin::teaching::Difference> &differences);
    void clearMarks(QPlainTextEdit *box);
    QStringList recordFieldCauses(const PageWidgets &page, const tavelin::ClickResult &click);
    void describeClick(QPlainTextEdit *box, const QStringList &fieldCauses, const QString &summary);
    QString boxToolTip(QPlainTextEdit *box, QPoint pos) const;

    QHash<const QPlainTextEdit *, tavelin::listings::Listing> listings_; // each listing box's table
    QList<QPointer<QPlainTextEdit>> ownListings_;
    QHash<QPlainTextEdit *, QList<Mark>> marks_;
    QHash<const QLineEdit *, QString> fieldCauses_; // a field that did not convert, until edited
    QHash<const QPlainTextEdit *, QString> descriptions_;    // a result box's own description
    QHash<const QPlainTextEdit *, tavelin::Column> columns_; // each result box's column
    // The widget whose caret F1 last explained, while that help may still be on screen: it
    // follows the caret until Escape, another widget or its own time closes it.
    QPointer<QWidget> helpAtCaret_;
    QElapsedTimer helpShown_;
    qint64 helpLasts_ = 0; // ms
    bool escapeClosesHelp_ = false;
};
