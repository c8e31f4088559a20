#pragma once

#include <QIcon>

// The program's own icon, a face mask with a heart, drawn at 16 to 256 pixels, so that a title bar
// or a screen with twice the pixel density gets a picture made for its size. It is the
// application's, so every window shows it.
QIcon ProgramIcon();
