#include "windowframe.h"

#include "windowmanagerframe.h"

#include <QWidget>

QMargins WindowFrame(QWidget* window)
{
    // Qt guesses a frame from the window tree while the window is not framed yet; the window
    // manager's own word, where it can be asked, comes first.
    if (const std::optional<QMargins> told = WindowManagerFrame(window))
        return *told;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}
