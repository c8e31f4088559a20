/*
 * Places a window by the frame around it. The first call of centre records the frame, refits and
 * centres the window, then follows the window manager's announcements; frameAnnounced repeats the
 * refit and centring for a frame that differs. placedBy_ is both the mark of the first showing and
 * the frame last used.
 */
#include "windowplacement.h"

#include "windowframe.h"
#include "windowmanagerframe.h"

#include <QWidget>

#include <algorithm>

void FirstShowCentring::centre(QWidget* window)
{
    if (placedBy_)
        return;
    placedBy_ = WindowFrame(window);
    // The window manager may have answered since the window sized itself.
    if (refit_)
        refit_(*placedBy_);
    CentreOnDesktop(window, *placedBy_, screens_);
    // The callback holds this object's address, so the object must stay in place as long as the
    // window lives.
    FollowWindowManagerFrame(
        window, [this, window](const QMargins& frame) { frameAnnounced(window, frame); });
}

void FirstShowCentring::frameAnnounced(QWidget* window, const QMargins& frame)
{
    if (!placedBy_ || frame == *placedBy_)
        return;
    placedBy_ = frame;
    if (refit_)
        refit_(frame);
    CentreOnDesktop(window, frame, screens_);
}

void CentreOnDesktop(QWidget* window, const QMargins& frame, const Screens& screens)
{
    const QRect desktop = screens.desktop();
    if (desktop.isEmpty())
        return;
    const QSize outer = window->size().grownBy(frame);
    // A 1920 wide desktop at 0 and an outer width of 800 give 960 - 400 = 560.
    int left = std::max(desktop.left(), desktop.left() + desktop.width() / 2 - outer.width() / 2);
    int top = std::max(desktop.top(), desktop.top() + desktop.height() / 2 - outer.height() / 2);
    const QRect work = screens.workArea();
    // The width test also keeps clamp's lower bound from passing its upper one.
    if (!work.isEmpty() && outer.width() <= work.width())
        left = std::clamp(left, work.left(), work.left() + work.width() - outer.width());
    if (!work.isEmpty() && outer.height() <= work.height())
        top = std::clamp(top, work.top(), work.top() + work.height() - outer.height());
    // The window's own geometry is its inside; the frame goes around it.
    window->setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), window->size()));
}
