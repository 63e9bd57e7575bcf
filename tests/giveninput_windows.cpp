// Windows: input messages are stamped with the tick count at which they were put into the
// window's queue. The input is posted there as the messages a mouse and a keyboard give.
#include <windows.h>

#include <QTest>
#include <QWidget>

#include "giveninput.h"

namespace giveninput
{

void start(QWidget &window)
{
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void click(QWidget *target)
{
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    const auto window = reinterpret_cast<HWND>(target->window()->winId());
    const LPARAM position = MAKELPARAM(at.x(), at.y());
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, position);
    PostMessageW(window, WM_LBUTTONUP, 0, position);
}

// A character message goes to the window with the keyboard focus, and there to the focused
// widget. (In an active window the focus moves at once: waiting for it would take the input
// given so far.)
void key(QWidget *target, char letter)
{
    target->setFocus();
    QVERIFY(target->hasFocus());
    PostMessageW(reinterpret_cast<HWND>(target->window()->winId()), WM_CHAR, WPARAM(letter), 1);
}

void later()
{
    const DWORD now = GetTickCount();
    QTRY_VERIFY(GetTickCount() != now);
}

} // namespace giveninput
