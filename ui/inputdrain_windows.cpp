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

class InputDrain::PlatformWatch : public InputDrain::Watch, public QAbstractNativeEventFilter
{
public:
    PlatformWatch() { QCoreApplication::instance()->installNativeEventFilter(this); }

    void dropInputGivenUntilNow() override { dropUntil_ = GetTickCount(); }

    // The messages given too early never become events: drops() keeps its default.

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

std::unique_ptr<InputDrain::Watch> InputDrain::platformWatch()
{
    return std::make_unique<PlatformWatch>();
}
