// What the window does while a long run blocks it: the wait cursor over the whole application,
// and dropping the mouse clicks and keys given meanwhile, so that an impatient second click does
// not start the run again once the first one has finished.
#pragma once

#include <QObject>
#include <memory>

#include "pages/fields.h"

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
    // Tells when each input was given, on the window system's clock, and drops what came too
    // early. One file per platform (inputdrain_linux.cpp, inputdrain_windows.cpp).
    class Watch;
    std::unique_ptr<Watch> watch_;
};

// The busy indicator of pages 3 and 4: the wait cursor while their loops run; the clicks and
// keys given meanwhile are dropped, not replayed afterwards.
class WaitCursor : public tavelin::BusyIndicator
{
public:
    explicit WaitCursor(InputDrain &drain) : drain_(drain) {}
    void begin() override;
    void end() override;

private:
    InputDrain &drain_;
};
