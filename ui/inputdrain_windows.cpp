// Dropping the input given while a long run blocked the window, on Windows. Qt stamps its input
// events when it takes them from the queue, which is after the run; Windows itself stamps each
// input message with the tick count at which it was given (MSG::time, GetTickCount's clock). So
// the messages are read here, before Qt turns them into events.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <optional>

#include "inputdrain.h"

namespace
{

bool isInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_POINTERUPDATE && message <= WM_POINTERHWHEEL);
}

// Moving the mouse or a pointer changes nothing; the other input messages act.
bool messageActs(UINT message)
{
    return message != WM_MOUSEMOVE && message != WM_POINTERUPDATE && message != WM_POINTERENTER &&
           message != WM_POINTERLEAVE;
}

} // namespace

class InputDrain::Watch : public QAbstractNativeEventFilter
{
public:
    Watch() { QCoreApplication::instance()->installNativeEventFilter(this); }

    // The input given during the run is known by its stamp when it arrives.
    void runBegins() {}

    void dropInputGivenUntilNow() { dropUntil_ = GetTickCount(); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (!dropUntil_ || type != "windows_generic_MSG" || !isInput(msg->message))
            return false;
        // The tick count wraps after 49.7 days; the difference of two stamps does not.
        if (LONG(msg->time - *dropUntil_) <= 0)
            return messageActs(msg->message);
        // Windows queues input in order: once newer input arrives, the old is through.
        dropUntil_.reset();
        return false;
    }

private:
    std::optional<DWORD> dropUntil_;
};

InputDrain::InputDrain(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>()) {}

InputDrain::~InputDrain() = default;

void InputDrain::runBegins()
{
    watch_->runBegins();
}

void InputDrain::dropInputGivenUntilNow()
{
    watch_->dropInputGivenUntilNow();
}

// The messages given too early never become events.
bool InputDrain::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}
