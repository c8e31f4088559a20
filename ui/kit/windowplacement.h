#pragma once

#include "screens.h"

class QWidget;

// Centres a window on the desktop the first time it is shown and leaves it where it is
// afterwards. Call from the window's show event, after the window's own show handler has run.
class FirstShowCentring {
public:
    explicit FirstShowCentring(const Screens& screens = Screens::system()) : screens_(screens) {}

    void centre(QWidget* window);

private:
    const Screens& screens_;
    bool done_ = false;
};

// Places a window, frame and title bar included, in the middle of the desktop (the rectangle
// around all screens), never left of its left edge or above its top edge. A window that fits
// into the work area but would reach out of it there is moved into it.
void CentreOnDesktop(QWidget* window, const Screens& screens = Screens::system());
