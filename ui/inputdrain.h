// Drops the mouse clicks and keys a user gave while a long run blocked the window, so that an
// impatient second click does not start the run again once the first one has finished.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <optional>

class InputDrain : public QObject
{
public:
    // Watches all of the application's input from now on.
    InputDrain();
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
