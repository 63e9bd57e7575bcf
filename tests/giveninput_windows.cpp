// Windows: input messages are stamped with the tick count at which they were put into the
// window's queue. The input is posted there as the messages a mouse and a keyboard give.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "giveninput.h"

namespace giveninput
{
namespace
{

// A posted message leaves the keyboard's state as it is, where real input changes it as the
// program reads it: Qt asks that state whether Ctrl is held. So as each posted input message is
// read, Ctrl is held exactly when the message says so (a mouse message's key flags). Qt's event
// loop hands the filters a window's messages as "windows_generic_MSG" ("windows_dispatcher_MSG"
// is for messages to no window).
class CtrlFollowsTheMessages : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        const bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
        const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
        if (type == "windows_generic_MSG" && (mouse || key)) {
            BYTE keys[256];
            GetKeyboardState(keys);
            const bool ctrl = mouse && (GET_KEYSTATE_WPARAM(msg->wParam) & MK_CONTROL);
            keys[VK_CONTROL] = ctrl ? 0x80 : 0;
            SetKeyboardState(keys);
        }
        return false;
    }
};

void post(QWidget *target, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(reinterpret_cast<HWND>(target->window()->winId()), message, wParam, lParam);
}

} // namespace

void start(QWidget &window)
{
    static CtrlFollowsTheMessages ctrl;
    QCoreApplication::instance()->installNativeEventFilter(&ctrl);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Mouse buttons at a point of the window's client area.
void click(QWidget *target)
{
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    const LPARAM position = MAKELPARAM(at.x(), at.y());
    post(target, WM_LBUTTONDOWN, MK_LBUTTON, position);
    post(target, WM_LBUTTONUP, 0, position);
}

// A character message goes to the window with the keyboard focus, and there to the focused
// widget. (In an active window the focus moves at once: waiting for it would take the input
// given so far.)
void key(QWidget *target, char letter)
{
    target->setFocus();
    QVERIFY(target->hasFocus());
    post(target, WM_CHAR, WPARAM(letter), 1);
}

// The wheel at a point of the screen.
void zoomWheel(QWidget *target)
{
    const QPoint at = target->mapToGlobal(target->rect().center());
    post(target, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(at.x(), at.y()));
}

void later()
{
    const DWORD now = GetTickCount();
    QTRY_VERIFY(GetTickCount() != now);
}

} // namespace giveninput
