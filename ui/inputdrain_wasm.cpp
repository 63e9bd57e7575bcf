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

class InputDrain::PlatformWatch : public InputDrain::Watch
{
public:
    void runBegins() override { running_ = true; }
    void dropInputGivenUntilNow() override
    {
        // What the browser handed over in the run's last turn waits in Qt's queue: it is
        // dropped too.
        QCoreApplication::processEvents();
        running_ = false;
    }
    bool drops(QEvent *event) override { return running_ && acts(event->type()); }

private:
    bool running_ = false;
};

std::unique_ptr<InputDrain::Watch> InputDrain::platformWatch()
{
    return std::make_unique<PlatformWatch>();
}

void WaitCursor::turn()
{
    browserTurn::give();
}
