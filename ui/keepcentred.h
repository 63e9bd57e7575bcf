// Keeps a child at its size and its centre at the same relative place in its parent when the
// parent is resized, as for a control laid out without anchors.
#pragma once

#include <QObject>
#include <QPointF>
#include <QSize>

class QWidget;

class KeepCentred : public QObject
{
public:
    // designedParentSize: the parent's size the child's geometry was laid out for.
    KeepCentred(QWidget *child, QSize designedParentSize);

    // Places the child again, as after a resize of the parent: for when the child itself has
    // changed its size within a parent that kept its own.
    void recentre();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *child_;
    QPointF relativeCentre_;
};
