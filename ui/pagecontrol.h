// Tabbed page container whose tabs wrap onto further rows instead of scrolling or eliding.
#pragma once

#include <QList>
#include <QRect>
#include <QStyleOptionTab>
#include <QWidget>

#include "scaledcontainer.h"

// Reports a change of page, and the focus on the shown tab, to screen readers; how they see its
// tabs is installed at start (pagecontrolaccessible.h).
class PageControl : public QWidget, public ScaledContainer
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int count() const;
    QWidget *page(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    int tabRowCount() const;
    // Tab rows and margins at `factor` times their size; the font is scaled by whoever scales it.
    void setScale(double factor) override;
    QRect tabRect(int index) const;

signals:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int scaled(int length) const;
    int rowHeight() const;
    int tabWidth(int index) const;
    int tabAt(const QPoint &pos) const;
    int rowOf(int index) const;
    QList<QList<int>> wrapIntoRows() const;
    void relayout();
    void placeTabs();
    QRect pageArea() const;
    QRect frameRect() const;
    QStyleOptionTab tabOption(int index) const;
    void drawFrame(QPainter &painter) const;
    void drawTab(QPainter &painter, int index) const;
    void reportPageChange(int from, int to);
    void reportFocus();

    QList<QWidget *> m_pages;
    QList<QList<int>> m_rows; // tab indexes per row, top row first
    QList<QRect> m_tabRects;
    int m_current = -1;
    double m_scale = 1.0;
};
