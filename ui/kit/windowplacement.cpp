#include "windowplacement.h"

#include "windowframe.h"

#include <QWidget>

#include <algorithm>

void FirstShowCentring::centre(QWidget* window)
{
    if (done_)
        return;
    done_ = true;
    CentreOnDesktop(window, screens_);
}

void CentreOnDesktop(QWidget* window, const Screens& screens)
{
    const QRect desktop = screens.desktop();
    if (desktop.isEmpty())
        return;
    const QMargins frame = WindowFrame(window);
    const QSize outer = window->size().grownBy(frame);
    int left = std::max(desktop.left(), desktop.left() + desktop.width() / 2 - outer.width() / 2);
    int top = std::max(desktop.top(), desktop.top() + desktop.height() / 2 - outer.height() / 2);
    const QRect work = screens.workArea();
    if (!work.isEmpty() && outer.width() <= work.width())
        left = std::clamp(left, work.left(), work.left() + work.width() - outer.width());
    if (!work.isEmpty() && outer.height() <= work.height())
        top = std::clamp(top, work.top(), work.top() + work.height() - outer.height());
    // The window's own geometry is its inside; the frame goes around it.
    window->setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), window->size()));
}
