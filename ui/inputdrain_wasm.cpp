// Input during a long run, in the browser. A run gives the browser its turn now and then (the
// browser's Qt has no second thread), and the clicks and keys that arrive during those turns are
// dropped as they come, so that an impatient second click does not start the run again. What the
// browser holds back until a run has ended is kept: the times Qt for WebAssembly stamps on input
// are not on one clock (a key pressed after a click can carry an earlier time than the click), so
// the desktop's rule, drop what was given before the run ended, dropped keys given long after it,
// F10 in a field among them.
#include <QCoreApplication>

#include "browserturn.h"
#include "inputdrain.h"

class InputDrain::Watch
{
public:
    void runBegins() { running_ = true; }
    void dropInputGivenUntilNow()
    {
        // What the browser handed over in the run's last turn waits in Qt's queue: it is
        // dropped too.
        QCoreApplication::processEvents();
        running_ = false;
    }
    bool drops(QEvent *event) const { return running_ && acts(event->type()); }

private:
    bool running_ = false;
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
    event->accept();
    return true;
}

void WaitCursor::turn()
{
    browserTurn::give();
}
