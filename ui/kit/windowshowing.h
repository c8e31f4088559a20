#pragma once

#include "windowplacement.h"

#include <functional>
#include <utility>

class QShowEvent;
class QWidget;

// What a window does each time the program shows it: an owned window (one with a parent) is kept
// off the taskbar, its show handler runs (an error in it goes to the error box and the window is
// shown all the same), then the window is centred on the desktop if this is its first showing. A
// window coming back from being minimized is no new showing: the window system repeats the show
// event then, and nothing runs. A frame the window manager announces later than the first showing
// places the window again (see FirstShowCentring).
class WindowShowing {
public:
    explicit WindowShowing(const Screens& screens = Screens::system()) : centring_(screens) {}

    void handle(QWidget* window, const QShowEvent* event, const std::function<void()>& showHandler);

    // For a window that sizes itself by its frame: called before the window is placed at its
    // first showing and whenever the window manager announces another frame later.
    void setRefit(std::function<void(const QMargins&)> refit)
    {
        centring_.setRefit(std::move(refit));
    }

private:
    FirstShowCentring centring_;
};

// Shows a window in front of the others, with the focus, as a window the user opens comes up.
void ShowInFront(QWidget* window);
