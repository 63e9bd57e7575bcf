// Dropping the input given while a long run blocked the window, on Linux: X11 and Wayland stamp
// each input event with the time it was given, and Qt's events carry that stamp.
#include <QElapsedTimer>
#include <QInputEvent>
#include <optional>

#include "inputdrain.h"

class InputDrain::PlatformWatch : public InputDrain::Watch
{
public:
    PlatformWatch() { clock_.start(); }

    void dropInputGivenUntilNow() override
    {
        if (windowSystemAhead_)
            dropUntil_ = quint64(clock_.elapsed() + *windowSystemAhead_);
    }

    bool drops(QEvent *event) override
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

std::unique_ptr<InputDrain::Watch> InputDrain::platformWatch()
{
    return std::make_unique<PlatformWatch>();
}
