#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame the window manager says it gives a top-level window, before its first showing as
// after, where the build knows how to ask it: on X11 through _NET_REQUEST_FRAME_EXTENTS, answered
// within half a second or taken as none. Nothing where the frame is Qt's to tell, as on Windows,
// where Qt reads it from the system.
std::optional<QMargins> WindowManagerFrame(QWidget* window);
