#include "windowshowing.h"

#include "messages.h"

#include <QShowEvent>

void WindowShowing::handle(QWidget* window, const QShowEvent* event,
                           const std::function<void()>& showHandler)
{
    if (event->spontaneous())
        return;
    RunGuarded(showHandler);
    centring_.centre(window);
}
