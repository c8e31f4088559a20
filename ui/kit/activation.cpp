/*
 * Follows Qt's focus window and the hiding of registered windows to decide when activated() is due
 * and which window gets the focus next. lastFocus_ links the two: focusWindowChanged compares it
 * with the newly focused window, and shownOwnWindow prefers the window it names.
 */
#include "activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

ActivationWatcher::ActivationWatcher(QWidget* mainWindow)
    : QObject(mainWindow), mainWindow_(mainWindow)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ActivationWatcher::focusWindowChanged);
    lastFocus_ = QGuiApplication::focusWindow();
}

void ActivationWatcher::addOwnWindow(QWidget* window)
{
    ownWindows_.insert(window);
    window->installEventFilter(this);
}

bool ActivationWatcher::isOwnWindow(QWindow* window) const
{
    for (QWidget* own : ownWindows_) {
        // An own window without a native window yet has a null handle, which would equal a null
        // argument; the returned test rules that match out.
        if (own->windowHandle() == window)
            return window != nullptr;
    }
    return false;
}

void ActivationWatcher::focusWindowChanged(QWindow* window)
{
    // While another program has the focus the program's last window is still the one the user
    // comes back from.
    if (!window)
        return;
    // Returns before lastFocus_ is updated, so the own window that had the focus is still
    // remembered and shownOwnWindow can pick it.
    if (window == mainWindow_->windowHandle() && !mainWindow_->isEnabled()) {
        if (QWidget* own = shownOwnWindow()) {
            own->raise();
            own->activateWindow();
            return;
        }
    }
    QWindow* previous = lastFocus_;
    lastFocus_ = window;
    if (window == mainWindow_->windowHandle() && isOwnWindow(previous))
        emit activated();
}

QWidget* ActivationWatcher::shownOwnWindow() const
{
    QWidget* shown = nullptr;
    for (QWidget* own : ownWindows_) {
        if (!own->isVisible())
            continue;
        if (own->windowHandle() == lastFocus_)
            return own;
        shown = own;
    }
    return shown;
}

bool ActivationWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->windowHandle() && window->windowHandle() == QGuiApplication::focusWindow() &&
            mainWindow_->isVisible()) {
            mainWindow_->activateWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}
