#include "windowplacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void FirstShowCentring::centre(QWidget* window)
{
    if (done_)
        return;
    done_ = true;
    CentreOnDesktop(window);
}

void CentreOnDesktop(QWidget* window)
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    if (desktop.isEmpty())
        return;
    const QSize outer = window->frameGeometry().size();
    const int left = qMax(desktop.left(), desktop.left() + desktop.width() / 2 - outer.width() / 2);
    const int top = qMax(desktop.top(), desktop.top() + desktop.height() / 2 - outer.height() / 2);
    window->move(left, top);
}
