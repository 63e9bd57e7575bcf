// Input during a long run, in the browser: nothing is dropped. The browser queues the clicks and
// keys given while a run blocks the page and hands them over once it ends, but the times Qt for
// WebAssembly stamps on them are not on one clock (a key pressed after a click can carry an
// earlier time than the click), so the desktop's rule, drop what was given before the run ended,
// dropped keys given long after it, F10 in a field among them. Keys that act are worth more than
// a second Start that is not dropped.
#include <QCoreApplication>

#include "inputdrain.h"

class InputDrain::Watch
{
public:
    void dropInputGivenUntilNow() {}
    bool drops(QEvent *) { return false; }
};

InputDrain::InputDrain(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>()) {}

InputDrain::~InputDrain()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputDrain::dropInputGivenUntilNow()
{
    watch_->dropInputGivenUntilNow();
}

bool InputDrain::eventFilter(QObject *watched, QEvent *event)
{
    if (!watch_->drops(event))
        return QObject::eventFilter(watched, event);
    event->accept();
    return true;
}
