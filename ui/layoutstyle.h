// The stored layout's fonts and fixed colours. A Designer form can only give fonts in points,
// so the layout's pixel heights are set here, on each widget, once the form is built.
#pragma once

class QFont;
class QWidget;

// The window's font: labels, buttons and the tabs take it; so does the error box.
QFont layoutWindowFont();

// Makes the face the layout's fonts name first available where the system may lack it: on
// Windows the program carries Liberation Sans, on Linux the system provides it. One file per
// platform (layoutfaces_linux.cpp, layoutfaces_windows.cpp); layoutstyle.cpp calls it.
void provideLayoutFaces();

// Call before the form's controls are made, so that they inherit the window's font as they are
// created instead of being told of a change one by one.
void setLayoutWindowFont(QWidget *form);

// The group boxes' and memos' own fonts, and the fixed colours: the group boxes and their fields
// write black, each on a light background so that a dark palette never puts black on black.
void applyLayoutStyle(QWidget *form);
