// Tabbed page container whose tabs wrap onto further rows instead of scrolling or eliding.
#include "pagecontrol.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

#include "focusring.h"

namespace
{
// A row is never lower than this, so small fonts still give a comfortable click target.
constexpr int minimumRowHeight = 24;
// Gap between the page and the frame on the left, right and bottom.
constexpr int pageMargin = 4;

// Some styles round or join a tab's edges depending on where it sits among its neighbours.
QStyleOptionTab::TabPosition positionInRow(const QList<int> &row, int at)
{
    if (row.size() == 1)
        return QStyleOptionTab::OnlyOneTab;
    if (at == 0)
        return QStyleOptionTab::Beginning;
    return at + 1 == row.size() ? QStyleOptionTab::End : QStyleOptionTab::Middle;
}

QStyleOptionTab::SelectedPosition selectedNeighbour(const QList<int> &row, int at, int current)
{
    if (at > 0 && row[at - 1] == current)
        return QStyleOptionTab::PreviousIsSelected;
    if (at + 1 < row.size() && row[at + 1] == current)
        return QStyleOptionTab::NextIsSelected;
    return QStyleOptionTab::NotAdjacent;
}
} // namespace

PageControl::PageControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void PageControl::addPage(QWidget *page)
{
    page->setParent(this);
    page->installEventFilter(this);
    m_pages.append(page);
    if (m_current < 0) {
        m_current = 0;
        page->show();
    } else {
        page->hide();
    }
    relayout();
}

int PageControl::count() const
{
    return m_pages.size();
}

QWidget *PageControl::page(int index) const
{
    return m_pages.value(index);
}

int PageControl::currentIndex() const
{
    return m_current;
}

void PageControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    const int previous = m_current;
    m_pages[m_current]->hide();
    m_current = index;
    m_pages[m_current]->show();
    relayout();
    reportPageChange(previous, index);
    emit currentChanged(index);
}

int PageControl::tabRowCount() const
{
    return m_rows.size();
}

void PageControl::setScale(double factor)
{
    m_scale = factor;
    relayout();
}

QRect PageControl::tabRect(int index) const
{
    return m_tabRects.value(index);
}

bool PageControl::eventFilter(QObject *watched, QEvent *event)
{
    // uic may set a page's title only after the page has been added.
    if (event->type() == QEvent::WindowTitleChange && m_pages.contains(watched))
        relayout();
    return QWidget::eventFilter(watched, event);
}

void PageControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
    QWidget::changeEvent(event);
}

void PageControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Qt reports the control itself as focused after its focus-in event; the shown tab follows.
    QTimer::singleShot(0, this, [this] { reportFocus(); });
}

void PageControl::resizeEvent(QResizeEvent *event)
{
    relayout();
    QWidget::resizeEvent(event);
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(painter);
    // Like a QTabBar's own bounds: some styles paint a selected tab's base beyond its rectangle.
    painter.setClipRect(0, 0, width(), m_rows.size() * rowHeight());
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i != m_current)
            drawTab(painter, i);
    }
    // Drawn last so that its raised shape overlaps its neighbours.
    if (m_current >= 0)
        drawTab(painter, m_current);
    // The style's own focus mark on a tab is faint; the window's focus ring shows it. Beside the
    // tab's face and the window lie the neighbouring tabs' outlines, drawn darker than the window.
    if (m_current >= 0 && hasFocus()) {
        const QColor window = palette().color(QPalette::Window);
        const QColor ring =
            focusring::colour(palette().color(QPalette::Active, QPalette::Highlight),
                              {window, window.darker(140), palette().color(QPalette::Button)});
        focusring::draw(painter, m_tabRects[m_current], ring,
                        focusring::width(qRound(m_scale * 100)));
    }
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    const int index = tabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0)
        setCurrentIndex(index);
    else
        QWidget::mousePressEvent(event);
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left && m_current > 0)
        setCurrentIndex(m_current - 1);
    else if (event->key() == Qt::Key_Right && m_current + 1 < m_pages.size())
        setCurrentIndex(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}

int PageControl::scaled(int length) const
{
    return qRound(length * m_scale);
}

int PageControl::rowHeight() const
{
    return qMax(scaled(minimumRowHeight), fontMetrics().height() + scaled(10));
}

int PageControl::tabWidth(int index) const
{
    // horizontalAdvance counts the leading and trailing spaces the captions are padded with; the
    // style's own padding keeps it from clipping the caption, as it does in a QTabBar.
    const int padding = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    return fontMetrics().horizontalAdvance(m_pages[index]->windowTitle()) + padding;
}

int PageControl::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabRects.size(); ++i) {
        if (m_tabRects[i].contains(pos))
            return i;
    }
    return -1;
}

int PageControl::rowOf(int index) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].contains(index))
            return row;
    }
    return -1;
}

QList<QList<int>> PageControl::wrapIntoRows() const
{
    QList<QList<int>> rows;
    int x = 0;
    for (int i = 0; i < m_pages.size(); ++i) {
        const int w = tabWidth(i);
        if (rows.isEmpty() || x + w > width()) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += w;
    }
    return rows;
}

void PageControl::relayout()
{
    // The style may change the font when it polishes the widget; polishing now keeps the
    // geometry right before the window is first shown.
    ensurePolished();
    m_rows = wrapIntoRows();
    // As in the native multi-line tab control, the current tab's row always sits on the page.
    const int currentRow = rowOf(m_current);
    if (currentRow >= 0)
        m_rows.move(currentRow, m_rows.size() - 1);
    placeTabs();
    for (QWidget *page : std::as_const(m_pages))
        page->setGeometry(pageArea());
    update();
}

void PageControl::placeTabs()
{
    m_tabRects = QList<QRect>(m_pages.size());
    const int h = rowHeight();
    for (int row = 0; row < m_rows.size(); ++row) {
        int x = 0;
        for (int index : std::as_const(m_rows[row])) {
            m_tabRects[index] = QRect(x, row * h, tabWidth(index), h);
            x += m_tabRects[index].width();
        }
    }
}

QRect PageControl::pageArea() const
{
    const int top = m_rows.size() * rowHeight();
    const int margin = scaled(pageMargin);
    return QRect(margin, top, width() - 2 * margin, height() - top - margin);
}

QRect PageControl::frameRect() const
{
    // The frame's top edge runs under the bottom of the last tab row, so the current tab joins it.
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int top = m_rows.size() * rowHeight() - overlap;
    return QRect(0, top, width(), height() - top);
}

QStyleOptionTab PageControl::tabOption(int index) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (index == m_current)
        option.state |= QStyle::State_Selected;
    if (index == m_current && hasFocus())
        option.state |= QStyle::State_HasFocus;
    option.rect = m_tabRects[index];
    option.text = m_pages[index]->windowTitle();
    option.shape = QTabBar::RoundedNorth;
    option.row = rowOf(index);
    const QList<int> &row = m_rows[option.row];
    option.position = positionInRow(row, row.indexOf(index));
    option.selectedPosition = selectedNeighbour(row, row.indexOf(index), m_current);
    return option;
}

void PageControl::drawFrame(QPainter &painter) const
{
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = frameRect();
    option.shape = QTabBar::RoundedNorth;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.tabBarRect = QRect(0, 0, width(), frameRect().top());
    if (m_current >= 0)
        option.selectedTabRect = m_tabRects[m_current];
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

void PageControl::drawTab(QPainter &painter, int index) const
{
    const QStyleOptionTab option = tabOption(index);
    style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
}

// Told as the tabs' selection changing, and the focus moving to the new tab.
void PageControl::reportPageChange(int from, int to)
{
    if (!QAccessible::isActive())
        return;
    for (int tab : {from, to}) {
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(tab);
        QAccessible::updateAccessibility(&selection);
    }
    reportFocus();
}

void PageControl::reportFocus()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_current);
    QAccessible::updateAccessibility(&focus);
}
