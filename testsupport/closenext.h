// Closing the dialogs and pop-ups a window test opens, from inside their own event loops, so
// that no test can hang on one.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <memory>

namespace formtesting
{

// Arms a watcher that hands the next pop-up or modal dialog of type T to `close` as soon as it
// is up; `close` reads what the test needs and closes it. The watcher gives up after
// `deadline`: a test whose window never came fails on its own checks, and no stale watcher
// closes a later test's window.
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

// What a message box showed, read as it was closed.
struct SeenMessageBox {
    bool seen = false;
    QString title, text, informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QFont font;
    int textPixels = 0; // the message's font as shown, in pixels
};

// Closes the next message box with `button`, OK unless told otherwise.
inline std::shared_ptr<const SeenMessageBox>
closeNextMessageBox(QMessageBox::StandardButton button = QMessageBox::Ok)
{
    auto seen = std::make_shared<SeenMessageBox>();
    closeNext<QMessageBox>([seen, button](QMessageBox *box) {
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        *seen = {true,
                 box->windowTitle(),
                 box->text(),
                 box->informativeText(),
                 box->icon(),
                 box->font(),
                 label ? label->font().pixelSize() : 0};
        box->button(button)->click();
    });
    return seen;
}

} // namespace formtesting
