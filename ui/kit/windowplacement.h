#pragma once

class QWidget;

// Centres a window on the desktop (the rectangle around all screens) the first time it is shown
// and leaves it where it is afterwards. Call from the window's show event, after the window's own
// show handler has run.
class FirstShowCentring {
public:
    void centre(QWidget* window);

private:
    bool done_ = false;
};

// Places a window's outer frame in the middle of the desktop, never left of its left edge or
// above its top edge.
void CentreOnDesktop(QWidget* window);
