// The page control's accessible interfaces: the tab list, its tabs, and its pages.
#include "pagecontrolaccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QKeySequence>
#include <QPointer>

#include "keymap.h"
#include "pagecontrol.h"

namespace
{

// Answers screen readers' questions about a page control as a tree: the control's interface hands
// out its tabs by index, a tab has its page as its child, and the page names that tab as its
// parent. The tabs keep just the control and an index and read captions, places and states from
// the live control when asked. The control's interface makes a tab on first request and removes it
// when it goes itself. Pages therefore find their tab through that interface, so that both
// directions give the same object.
QAccessibleInterface *tabOf(PageControl *control, int index)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(control);
    return list ? list->child(index) : nullptr;
}

// One page's tab. It has no object of its own: it speaks for the control's tab `index`.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PageTabAccessible(PageControl *control, int index) : control_(control), index_(index) {}

    // The QPointer turns null when the control is destroyed, so a tab interface that outlives it
    // reports itself invalid.
    bool isValid() const override { return control_ && index_ < control_->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return control_->window()->windowHandle(); }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(control_.data());
    }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(page()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compared by object, because the child is the page's own interface and the page widget
        // identifies it.
        return child && child->object() == page() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        // The captions are padded with spaces to make the tabs wide; a screen reader should
        // not read them out.
        return t == QAccessible::Name ? page()->windowTitle().trimmed() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const QRect tab = control_->tabRect(index_);
        // The tab's rectangle is in the control's coordinates, while accessibility wants the
        // screen's; moving the corner is enough, as the size stays the same.
        return QRect(control_->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = state.focusable = true;
        state.selected = control_->currentIndex() == index_;
        state.focused = state.selected && shownTabReportsFocus(control_->hasFocus());
        state.invisible = !control_->isVisible();
        state.disabled = !control_->isEnabled();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: the action interface is the second
        // base, so its address differs from that of `this`.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Takes the same path as a mouse click, so the change is reported and signalled; pressing
        // the shown tab does nothing.
        if (name == pressAction())
            control_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name != pressAction())
            return {};
        return {keymap::showPage(index_).toString(QKeySequence::NativeText)};
    }

private:
    QWidget *page() const { return control_->page(index_); }

    QPointer<PageControl> control_;
    int index_;
};

class PageControlAccessible : public QAccessibleWidget
{
public:
    explicit PageControlAccessible(PageControl *control)
        : QAccessibleWidget(control, QAccessible::PageTabList)
    {
    }
    ~PageControlAccessible() override
    {
        // The tabs have no QObject whose destruction would make Qt drop them, so they are deleted
        // here by their ids.
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return control()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        // Also catches the -1 that focusChild() passes on when a focused control has no pages.
        if (index < 0 || index >= childCount())
            return nullptr;
        // Made once per tab and kept, so that the tab keeps its identity on the bus.
        if (!tabs_.contains(index)) {
            // Registering hands the interface to Qt's cache; the id kept here finds it again.
            tabs_.insert(index, QAccessible::registerAccessibleInterface(
                                    new PageTabAccessible(control(), index)));
        }
        return QAccessible::accessibleInterface(tabs_.value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            // Comparing pointers works because child() returns the kept interface for an index
            // instead of a new one.
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in screen coordinates; one on the page area lies in no tab and gives
        // null.
        const QPoint at = control()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (control()->tabRect(i).contains(at))
                return child(i);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return control()->hasFocus() ? child(control()->currentIndex()) : nullptr;
    }

private:
    PageControl *control() const { return static_cast<PageControl *>(object()); }

    mutable QHash<int, QAccessible::Id> tabs_;
};

// A page hangs below its tab, as in other toolkits' notebooks, not beside the tabs.
class PageAccessible : public QAccessibleWidget
{
public:
    explicit PageAccessible(QWidget *page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessibleInterface *parent() const override
    {
        // This cast relies on factory(), which makes this interface just for widgets whose parent
        // is a PageControl.
        auto *control = static_cast<PageControl *>(widget()->parentWidget());
        for (int i = 0; i < control->count(); ++i) {
            if (control->page(i) == widget())
                return tabOf(control, i);
        }
        // Reached by a child widget that was not added with addPage().
        return QAccessibleWidget::parent();
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("PageControl"))
        return new PageControlAccessible(static_cast<PageControl *>(widget));
    // Qt asks with the object's own class name first, then with its base classes', so a page of a
    // derived class can still arrive here as "QWidget". A null answer lets Qt go on searching.
    if (className == QLatin1String("QWidget") && qobject_cast<PageControl *>(widget->parent()))
        return new PageAccessible(widget);
    return nullptr;
}

} // namespace

void installPageControlAccessibility()
{
    QAccessible::installFactory(factory);
}
