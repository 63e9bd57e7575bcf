// Linux: Liberation Sans is the system's (fonts-liberation2, which the package recommends).
#include "layoutstyle.h"

void provideLayoutFaces() {}
