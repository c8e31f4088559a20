#pragma once

#include <QByteArrayView>

class QWidget;

// Hands a window's icon to the window manager directly, from data in the form the X11 window
// manager reads (_NET_WM_ICON: for each picture its width, its height and its straight ARGB
// pixels, every one a 32-bit number in the machine's order). Qt would convert and copy each
// picture several times over to make the same data, which costs a program with a large icon a
// good part of its start. Call once the window's own window exists and before it is shown.
// The window then keeps that icon: the application's icon, given later for the other windows,
// does not replace it. Gives nothing, and returns false, where Qt does not run on X11 or the
// data is empty; Qt's own window icon is then the way.
bool GiveWindowManagerIcon(QWidget* window, QByteArrayView icon);
