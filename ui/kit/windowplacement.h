#pragma once

#include "screens.h"

#include <QMargins>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// Centres a window on the desktop the first time it is shown and leaves it where it is
// afterwards. Call from the window's show event, after the window's own show handler has run.
//
// The frame that the window was sized and placed by is the window manager's first answer, or
// none when it did not answer in time. When it later announces another frame (late, a second
// time, or a window manager that started after the window was shown), the window is sized again
// by it (refit, where the window sizes itself by its frame) and placed again, as it would have
// been at its first showing had that frame been known; the same frame again changes nothing.
class FirstShowCentring {
public:
    explicit FirstShowCentring(const Screens& screens = Screens::system()) : screens_(screens) {}

    void centre(QWidget* window);

    // What sizes the window by its frame, before it is placed: called with the frame of the first
    // showing (which the window may have been sized by already) and with each later one.
    void setRefit(std::function<void(const QMargins&)> refit) { refit_ = std::move(refit); }

    // A frame the window manager announced after the first showing.
    void frameAnnounced(QWidget* window, const QMargins& frame);

private:
    const Screens& screens_;
    std::function<void(const QMargins&)> refit_;
    std::optional<QMargins> placedBy_;
};

// Places a window, frame and title bar included, in the middle of the desktop (the rectangle
// around all screens), never left of its left edge or above its top edge. A window that fits
// into the work area but would reach out of it there is moved into it. The frame is the one
// around the window's own geometry.
void CentreOnDesktop(QWidget* window, const QMargins& frame, const Screens& screens);
