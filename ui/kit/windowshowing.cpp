/*
 * Runs the steps of a showing in order, the show handler before the centring, which reads the size
 * the handler leaves.
 */
#include "windowshowing.h"

#include "messages.h"
#include "taskbar.h"

#include <QShowEvent>
#include <QWidget>

void WindowShowing::handle(QWidget* window, const QShowEvent* event,
                           const std::function<void()>& showHandler)
{
    if (event->spontaneous())
        return;
    if (window->parentWidget())
        KeepOffTaskbar(window);
    RunGuarded(showHandler);
    centring_.centre(window);
}

void ShowInFront(QWidget* window)
{
    // Raising and activating act on a window that is already shown.
    window->show();
    window->raise();
    window->activateWindow();
}
