// Input as a user gives it: the window system stamps it with the time it was given, and the
// program takes it only when it next reads its input, e.g. after a long run. One file per
// platform (giveninput_linux.cpp, giveninput_windows.cpp).
#pragma once

class QWidget;

namespace giveninput
{

// Starts giving input to this shown window, at the window system's "now".
void start(QWidget &window);

// A left click on the middle of the target, a letter typed into it, and a turn of the mouse
// wheel over it with Ctrl held, one notch towards the user's screen (a zoom step in), given now.
void click(QWidget *target);
void key(QWidget *target, char letter);
void zoomWheel(QWidget *target);

// Moves "now" past everything given so far.
void later();

} // namespace giveninput
