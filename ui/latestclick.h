// The latest click stands out in the result boxes that keep every click: the lines above it, the
// earlier clicks', are in a quieter colour that is still readable, and the box shows the latest
// click's lines from their first, at every zoom. Only the look changes: no line is added or
// altered. TForm1 hands it each click's result.
#pragma once

#include <QHash>
#include <QObject>
#include <QTextCursor>

#include "pages/clickresult.h"
#include "pagewidgets.h"

class QPlainTextEdit;

class LatestClick : public QObject
{
public:
    explicit LatestClick(QObject *parent) : QObject(parent) {}

    void clickFinished(const PageWidgets &page, const tavelin::ClickResult &click);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLatest(QPlainTextEdit *box);

    QHash<QPlainTextEdit *, QTextCursor> latest_; // where each box's latest click begins
};
