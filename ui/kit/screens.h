#pragma once

#include <QRect>

// What the windows need to know of the screens: the primary screen's width in physical pixels,
// the desktop (the rectangle around all screens) and the work area, the part of the primary
// screen that the window manager leaves to windows (without panels and task bars). A window
// takes the screens it is shown on as a parameter; tests give it screens of their own.
class Screens {
public:
    virtual ~Screens() = default;

    virtual int primaryWidth() const = 0;
    virtual QRect desktop() const = 0;
    virtual QRect workArea() const = 0;

    // The screens the system reports, read at each call.
    static const Screens& system();
};
