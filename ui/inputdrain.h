// What the window does while a long run blocks it: the wait cursor over the whole application,
// and dropping the mouse clicks and keys given meanwhile, so that an impatient second click does
// not start the run again once the first one has finished.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <optional>

#include "fields.h"

// An application-wide event filter; TForm1 installs it, before the zoom is asked.
class InputDrain : public QObject
{
public:
    explicit InputDrain(QObject *parent = nullptr);
    ~InputDrain() override;

    // Input given up to now that the window has not taken yet is dropped when it arrives.
    void dropInputGivenUntilNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Input events carry the window system's time, not ours. Each one delivered tells how far
    // the two clocks are apart, so "now" can be put on the window system's clock.
    QElapsedTimer clock_;
    std::optional<qint64> windowSystemAhead_;
    std::optional<quint64> dropUntil_;
};

// The busy indicator of pages 3 and 4: the wait cursor while their loops run; the clicks and
// keys given meanwhile are dropped, not replayed afterwards.
class WaitCursor : public demos::BusyIndicator
{
public:
    explicit WaitCursor(InputDrain &drain) : drain_(drain) {}
    void begin() override;
    void end() override;

private:
    InputDrain &drain_;
};
