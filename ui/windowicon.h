// The window icon: PNGs rendered once from the SVG in packaging/, carried in the program.
#pragma once

#include <QIcon>

// Reads a size's image only when a platform asks for it: the offscreen and Wayland platforms
// never do, X11 reads each size once as it hands them to the window manager.
QIcon windowIcon();
