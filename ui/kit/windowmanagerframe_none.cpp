// The frame of a window where no window manager is asked: Qt's frame geometry tells it (on
// Windows the system's own frame).
#include "windowmanagerframe.h"

std::optional<QMargins> WindowManagerFrame(QWidget*)
{
    return std::nullopt;
}

void FollowWindowManagerFrame(QWidget*, std::function<void(const QMargins&)>) {}
