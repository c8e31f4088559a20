#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager puts around a top-level window (border and title bar), which
// with the window's own size makes its outer size. Before the first showing no frame exists yet:
// on X11 the window manager is asked for the frame it will give the window
// (_NET_REQUEST_FRAME_EXTENTS, answered within half a second or taken as none); elsewhere the
// frame is what Qt knows of it.
QMargins WindowFrame(QWidget* window);
