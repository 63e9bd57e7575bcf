// What the browser build shows, for the browser tests (make test-web) to read from JavaScript:
// every named widget that is visible, with its class, its place on the screen (the page's
// canvas, in CSS pixels) and its text, and the top windows' titles. tavelinWatch(ms) starts
// writing that into window.tavelinSnapshot every ms milliseconds from the program's event loop,
// which goes on while a modal dialog waits, so that the page reads it without calling into
// the program. Read only: the tests type and click by real key and mouse events at these places.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>

#include "pagecontrol.h"

namespace
{

QString textOf(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *box = qobject_cast<const QPlainTextEdit *>(widget))
        return box->toPlainText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *bar = qobject_cast<const QProgressBar *>(widget))
        return bar->text();
    if (const auto *tabs = qobject_cast<const QTabWidget *>(widget))
        return tabs->tabText(tabs->currentIndex());
    return {};
}

QJsonObject placed(const QWidget *widget, const QRect &rect)
{
    const QPoint at = widget->mapToGlobal(rect.topLeft());
    return {{"x", at.x()}, {"y", at.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

// Where the widget is on the screen, and where in its parent (as the desktop's layout gives it).
QJsonObject described(const QWidget *widget)
{
    QJsonObject entry = placed(widget, widget->rect());
    entry["name"] = widget->objectName();
    entry["class"] = QString::fromLatin1(widget->metaObject()->className());
    entry["window"] = widget->window()->objectName();
    const QWidget *parent = widget->parentWidget();
    entry["parent"] = parent ? parent->objectName() : QString();
    const QRect inParent = widget->geometry();
    entry["geometry"] = QJsonArray{inParent.x(), inParent.y(), inParent.width(), inParent.height()};
    entry["text"] = textOf(widget);
    entry["focus"] = widget->hasFocus();
    entry["enabled"] = widget->isEnabled();
    if (const auto *pages = qobject_cast<const PageControl *>(widget)) {
        QJsonArray tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs.append(placed(widget, pages->tabRect(i)));
        entry["tabs"] = tabs;
    }
    return entry;
}

std::string widgets()
{
    QJsonArray list;
    for (const QWidget *widget : QApplication::allWidgets()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_") &&
            widget->isVisible())
            list.append(described(widget));
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString();
}

std::string windows()
{
    QJsonArray list;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonObject entry = described(window);
        entry["title"] = window->windowTitle();
        entry["active"] = window->isActiveWindow();
        entry["text"] = QString();
        if (const auto *label = window->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            entry["text"] = label->text();
        list.append(entry);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString();
}

void publish()
{
    static double serial = 0;
    emscripten::val snapshot = emscripten::val::object();
    snapshot.set("serial", ++serial);
    snapshot.set("widgets", widgets());
    snapshot.set("windows", windows());
    emscripten::val::global("window").set("tavelinSnapshot", snapshot);
}

void watch(int milliseconds)
{
    static QTimer *timer = nullptr;
    if (!timer) {
        timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, &publish);
    }
    timer->start(milliseconds);
    publish();
}

} // namespace

EMSCRIPTEN_BINDINGS(tavelin_probe)
{
    emscripten::function("tavelinWidgets", &widgets);
    emscripten::function("tavelinWindows", &windows);
    emscripten::function("tavelinWatch", &watch);
}
