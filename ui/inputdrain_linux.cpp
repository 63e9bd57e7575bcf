// Dropping the input given while a long run blocked the window, on Linux: X11 and Wayland stamp
// each input event with the time it was given, and Qt's events carry that stamp.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputEvent>
#include <optional>

#include "inputdrain.h"

class InputDrain::Watch
{
public:
    Watch() { clock_.start(); }

    // The input given during the run is known by its stamp when it arrives.
    void runBegins() {}

    void dropInputGivenUntilNow()
    {
        if (windowSystemAhead_)
            dropUntil_ = quint64(clock_.elapsed() + *windowSystemAhead_);
    }

    // Whether the event is to be dropped.
    bool drops(QEvent *event)
    {
        if (!event->isInputEvent())
            return false;
        const quint64 given = static_cast<QInputEvent *>(event)->timestamp();
        if (given == 0) // made up by the program itself, not given by the user
            return false;
        if (dropUntil_ && given <= *dropUntil_)
            return acts(event->type());
        // The window system delivers input in order: once newer input arrives, the old is
        // through.
        dropUntil_.reset();
        windowSystemAhead_ = qint64(given) - clock_.elapsed();
        return false;
    }

private:
    // Input events carry the window system's time, not ours. Each one delivered tells how far
    // the two clocks are apart, so "now" can be put on the window system's clock.
    QElapsedTimer clock_;
    std::optional<qint64> windowSystemAhead_;
    std::optional<quint64> dropUntil_;
};

InputDrain::InputDrain(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>()) {}

InputDrain::~InputDrain()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputDrain::runBegins()
{
    watch_->runBegins();
}

void InputDrain::dropInputGivenUntilNow()
{
    watch_->dropInputGivenUntilNow();
}

bool InputDrain::eventFilter(QObject *watched, QEvent *event)
{
    if (!watch_->drops(event))
        return QObject::eventFilter(watched, event);
    event->accept(); // an accepted ShortcutOverride keeps the key from any shortcut
    return true;
}
