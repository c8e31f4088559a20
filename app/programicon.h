#pragma once

#include <QIcon>

// The program's own icon, a face mask with a heart, at 32 and 64 pixels: the application's, so
// every window shows it.
QIcon ProgramIcon();
