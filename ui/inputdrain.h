// Drops the mouse clicks and keys a user gave while a long run blocked the window, so that an
// impatient second click does not start the run again once the first one has finished.
#pragma once

#include <memory>

class InputDrain
{
public:
    // Watches all of the application's input from now on.
    InputDrain();
    ~InputDrain();

    // Input given up to now that the window has not taken yet is dropped when it arrives.
    void dropInputGivenUntilNow();

private:
    // Tells when each input was given, on the window system's clock, and drops what came too
    // early. One file per platform (inputdrain_linux.cpp, inputdrain_windows.cpp).
    class Watch;
    std::unique_ptr<Watch> watch_;
};
