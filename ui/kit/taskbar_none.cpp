// Where no X11 window manager is told: an owned window on Windows has no taskbar entry anyway.
#include "taskbar.h"

void KeepOffTaskbar(QWidget*) {}
