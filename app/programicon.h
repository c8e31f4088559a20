#pragma once

#include <QByteArrayView>
#include <QIcon>

// The program's own icon, a face mask with a heart, drawn at 16 to 256 pixels, so that a title bar
// or a screen with twice the pixel density gets a picture made for its size. It is the
// application's, so every window shows it.
QIcon ProgramIcon();
// The same six pictures as an X11 window manager takes a window's icons, ready to hand over
// (see kit/windowicon.h); empty in a build that could not make them (a cross build).
QByteArrayView ProgramWindowManagerIcon();
