#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

// The frame the window manager says it gives a top-level window, before its first showing as
// after, where the build knows how to ask it: on X11 through _NET_REQUEST_FRAME_EXTENTS, answered
// within half a second or taken as none (a window asked in vain once is not waited for again).
// Nothing where the frame is Qt's to tell, as on Windows, where Qt reads it from the system.
std::optional<QMargins> WindowManagerFrame(QWidget* window);

// Calls told with every frame the window manager announces for the window from now on, as long
// as the window lives: on X11 each new _NET_FRAME_EXTENTS, which may come after the wait above,
// more than once, or only when a window manager starts after the window was shown. Where the
// frame is Qt's to tell, nothing is announced.
void FollowWindowManagerFrame(QWidget* window, std::function<void(const QMargins&)> told);
