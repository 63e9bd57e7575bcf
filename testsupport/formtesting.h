// Finding the window's controls by name, typing into its fields, and closing the dialogs and
// pop-ups a step opens, for the window tests.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>

namespace formtesting
{

// The named child; a missing one ends the test run, as every later step would depend on it.
template <typename T> T *find(QWidget &form, const char *name)
{
    auto *widget = form.findChild<T *>(name);
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

// Replaces a field's text by typing, as a user would.
inline void type(QWidget &form, const char *edit, const QString &text)
{
    auto *field = find<QLineEdit>(form, edit);
    field->clear();
    QTest::keyClicks(field, text);
}

// Arms a watcher that hands the next pop-up or modal dialog of type T to `close` as soon as it
// is up, from inside its own event loop; `close` reads what the test needs and closes it. The
// watcher gives up after `deadline`: a test whose window never came fails on its own checks,
// and no stale watcher closes a later test's window.
template <typename T, typename Close>
void closeNext(Close close, std::chrono::milliseconds deadline = std::chrono::seconds(5))
{
    auto *timer = new QTimer;
    QElapsedTimer started;
    started.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, deadline, close] {
        QWidget *up = QApplication::activePopupWidget();
        if (!up)
            up = QApplication::activeModalWidget();
        if (auto *window = qobject_cast<T *>(up))
            close(window);
        else if (!started.hasExpired(deadline.count()))
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start(10);
}

// What the error box showed, read as it was closed.
struct SeenMessageBox {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QFont font;
};

// Closes the next message box with OK.
inline std::shared_ptr<const SeenMessageBox> closeNextMessageBox()
{
    auto seen = std::make_shared<SeenMessageBox>();
    closeNext<QMessageBox>([seen](QMessageBox *box) {
        *seen = {true, box->windowTitle(), box->text(), box->icon(), box->font()};
        box->button(QMessageBox::Ok)->click();
    });
    return seen;
}

} // namespace formtesting
